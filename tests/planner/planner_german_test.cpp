// With Qt's German catalogue installed, the dialogs that Qt draws for the
// planner speak German, as the planner's own messages do.
#include "planner/qt_translation.h"
#include "tests/planner/planner_test_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Qt's German texts for the length of one test.
class German : public TPlannerTest {
protected:
    void SetUp() override
    {
        // Installed before the base builds the window, so texts that are fetched during
        // construction are already German.
        Translator = InstallQtTranslation(*QCoreApplication::instance());
        ASSERT_NE(Translator, nullptr) << "Qt's German catalogue (qt6-translations-l10n) is missing";
        TPlannerTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse of the setup: the window goes while the translator is still installed.
        TPlannerTest::TearDown();
        // TearDown also runs when SetUp stopped early, and then there may be no translator to
        // remove.
        if (Translator != nullptr) {
            QCoreApplication::removeTranslator(Translator);
            delete Translator;
        }
    }

    // Belongs to the fixture, which deletes it after taking it out of the application.
    QTranslator* Translator = nullptr;
};

TEST_F(German, StandardButtonsSpeakGerman)
{
    QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    // The ampersand marks the Alt letter and is not part of the visible word, so it is removed
    // before comparing.
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "Abbrechen");
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text().remove('&'), "Speichern");
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove('&'), "Ja");
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text().remove('&'), "Nein");
}

TEST_F(German, TheSaveDialogAndTheOverwriteQuestionSpeakGerman)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath("plan.csv");
    {
        // An empty file at the chosen path makes the dialog ask before overwriting. The inner
        // block closes it again before the planner writes there.
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }

    QString cancel;
    QString question;
    WhenModalOpens([&](QWidget& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        // If the dialog has no such button box, the text stays empty and the comparison with
        // "Abbrechen" fails.
        if (auto* buttons = files->findChild<QDialogButtonBox*>())
            cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        files->selectFile(path);
        // Arranged before accept(), because the question opens inside that call and has to be
        // answered before it can return.
        WhenModalOpens([&](QWidget& box) {
            auto* message = qobject_cast<QMessageBox*>(&box);
            ASSERT_NE(message, nullptr);
            question = message->text();
            message->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog*>(files)->accept();
    });
    QTest::mouseClick(Window->CsvButton, Qt::LeftButton);
    EXPECT_EQ(cancel.remove('&'), "Abbrechen");
    EXPECT_TRUE(question.contains("existiert bereits")) << question.toStdString();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file was created empty, so any content shows that the answer Yes led to a real save.
    EXPECT_GT(saved.size(), 0);
}

TEST_F(German, SaveErrorsNameTheCauseInGerman)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    struct TCase {
        QString Path;
        QString Cause;
    };
    // Two ways to fail: the folder of the path does not exist, or the path itself is a folder.
    // Both are checked for the CSV file and for the picture, without going through a dialog.
    const TCase cases[] = {
        {directory.filePath("fehlt/plan.csv"), "Den Ordner"},
        {directory.path(), "ist ein Ordner"},
    };
    for (const TCase& c : cases) {
        QString error;
        EXPECT_FALSE(Window->SaveCsv(c.Path, error));
        EXPECT_TRUE(error.contains(c.Cause)) << error.toStdString();
        EXPECT_FALSE(Window->SaveChartPng(*Window->DoneChart, c.Path, error));
        EXPECT_TRUE(error.contains(c.Cause)) << error.toStdString();
    }
}

} // namespace
