#include "app/application.h"
#include "app/error_dialog.h"
#include "app/message_box_presenter.h"
#include "tests/support/window_test_support.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

void Click(QMessageBox& box, const QString& caption)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == caption) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

TEST(ErrorDialog, TextIsTheMessageAsASentenceThenTheTwoChoices)
{
    const struct {
        const char* Message;
        const char* Sentence;
    } cases[] = {
        {"Range check error", "Range check error."},
        {"\"\" is an invalid integer", "\"\" is an invalid integer."},
        {"Already a sentence.", "Already a sentence."},
        {"", ""},
        {"Eine Tüte kann höchstens 5 Bilder enthalten", "Eine Tüte kann höchstens 5 Bilder enthalten."},
    };
    for (const auto& [message, sentence] : cases) {
        const TErrorDialog dialog = ErrorDialogFor("sammelbilder", QString::fromUtf8(message));
        EXPECT_EQ(dialog.Text, QString::fromUtf8(sentence)
                                   + "\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
                                     "Press Abort to kill the program.")
            << message;
        EXPECT_EQ(dialog.Title, "sammelbilder");
        EXPECT_EQ(dialog.OkButton, "&OK");
        EXPECT_EQ(dialog.AbortButton, "Abort");
    }
}

TEST(ErrorDialog, TitleIsTheExecutableNameWithoutDirectoryAndExtension)
{
    const struct {
        const char* Path;
        const char* Title;
    } cases[] = {
        {"/usr/local/bin/sammelbilder", "sammelbilder"},
        {"./sammelbilder", "sammelbilder"},
        {"sammelbilder.exe", "sammelbilder"},
        {"/opt/sammel.bilder.exe", "sammel.bilder"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(ApplicationTitle(path), title) << path;
    EXPECT_EQ(TApplication::Instance().Title(), "sammelbilder_window_tests");
}

// The real box: looks and answers as the dialog says.
TEST(ErrorDialog, MessageBoxShowsTheDialogAndAnswersOkUnlessAbortIsClicked)
{
    const struct {
        const char* Action;
        std::function<void(QMessageBox&)> Act;
        TErrorChoice Choice;
    } cases[] = {
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, TErrorChoice::Ok},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, TErrorChoice::Ok},
        {"close button", [](QMessageBox& box) { box.close(); }, TErrorChoice::Ok},
        {"click on OK", [](QMessageBox& box) { Click(box, "&OK"); }, TErrorChoice::Ok},
        {"click on Abort", [](QMessageBox& box) { Click(box, "Abort"); }, TErrorChoice::Abort},
    };
    const TErrorDialog dialog = ErrorDialogFor("sammelbilder", "Range check error");
    for (const auto& [action, act, choice] : cases) {
        bool seen = false;
        RunLater([&, act = act] {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), "sammelbilder");
            EXPECT_EQ(box->text(), dialog.Text);
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            QStringList captions;
            for (const QAbstractButton* button : box->buttons())
                captions.append(button->text());
            captions.sort();
            EXPECT_EQ(captions, (QStringList{"&OK", "Abort"}));
            ASSERT_NE(box->defaultButton(), nullptr);
            EXPECT_EQ(box->defaultButton()->text(), "&OK");
            act(*box);
        });
        TMessageBoxPresenter presenter;
        EXPECT_EQ(presenter.Present(dialog), choice) << action;
        EXPECT_TRUE(seen) << action;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << action;
    }
}

} // namespace
