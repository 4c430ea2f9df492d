// The fixture for the tests that drive the collector's whole window
// offscreen: every test gets a database of its own in a fresh folder
// (SAMMELBILDER_DB), the window opened on it as at a start, and helpers to
// run the companion on the same database.
#pragma once

#include "core/store/album_store.h"
#include "planner/collection/collector_window.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Settings with this packet size and nothing else.
TAlbumSettings PacketsOf(int packetSize);

class TCollectionWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a new window on the test's database, as at a start.
    void OpenWindow();
    // An album made through the model (the dialog has a test of its own).
    void MakeAlbum(const QString& name, const QString& layout, const TAlbumSettings& settings = {});
    // Types `codes` into the packet line and presses Enter.
    void TypePacket(const QString& codes);
    // The same for fewer codes than a packet holds, answering "Ja" when
    // the window asks whether the packet was torn.
    void TypeTornPacket(const QString& codes);
    // The companion's standard output for `album ARGS` on the same
    // database; fails the test when it does not exit with 0.
    QByteArray RunCompanion(const QStringList& args);
    const TAlbum& Album() const;

    QTemporaryDir Folder;
    QString DatabasePath;
    std::unique_ptr<TCollectorWindow> Window;
};
