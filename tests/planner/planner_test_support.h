// Helpers for the tests that drive the real planner window offscreen.
//
// `TPlannerTest` opens a fresh window for every test, with the form's
// defaults (nothing remembered), and waits for their answer. Inputs are typed with QtTest's key helpers, so
// they take the user's path (text changed, the settling moment, the
// worker thread, the queued answer).
#pragma once

#include "planner/planner_window.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

void PrintTo(const QString& text, std::ostream* out);

// Waits (up to a generous limit) until `condition` holds.
[[nodiscard]] bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 60000);

// Runs `work` once a modal dialog is open, from inside its event loop.
void WhenModalOpens(std::function<void(QWidget& dialog)> work);

// The Alt letter of a control's text (the letter after "&", lower case),
// or a null QChar without one.
QChar Mnemonic(const QString& text);

class TPlannerTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the text of `field` by typing `text`, as a user would.
    void Type(QLineEdit& field, const QString& text);
    // Replaces a cell's text of the rare pictures' table.
    void SetRareCell(int row, int column, const QString& text);
    // Waits until the current computation has delivered its answer (or
    // the input was refused) and no input change is pending.
    [[nodiscard]] bool WaitForAnswer();
    // Waits until a computation runs.
    [[nodiscard]] bool WaitUntilRunning();

    std::unique_ptr<TPlannerWindow> Window;
    int Answers = 0;
};
