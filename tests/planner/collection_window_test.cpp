// The collector's window as a whole: "Schließen" on the planning page,
// working on without a collection and then choosing one for a new album,
// and the help window's place and keys.
#include "planner/collection/album_dialog.h"
#include "planner/collection/collection_model.h"
#include "planner/planner_window.h"
#include "tests/planner/collection_window_fixture.h"
#include "tests/planner/planner_test_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `work` once a modal dialog of type T is shown, from inside its
// event loop (an earlier dialog that is still closing is passed over).
template <typename T>
void WhenShown(std::function<void(T&)> work)
{
    // The timer has no parent and deletes itself once it has found its dialog. Call this before
    // the action that opens the dialog, because a modal dialog keeps that action from returning.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, work = std::move(work)] {
        // The cast gives null for a modal widget of another type, so a wait for a QFileDialog
        // polls on while a QMessageBox is still in front.
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        // Stopped before the work runs, since the work may open a further dialog with its own
        // event loop, in which a running timer would fire again and repeat the work.
        poll->stop();
        poll->deleteLater();
        work(*dialog);
    });
    poll->start();
}

// Presses the first button whose text contains `part`, case included. Without a match the test is
// marked as failed and the box stays as it is.
void Click(QMessageBox& box, const QString& part)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text().contains(part)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button with " << part.toStdString() << " in " << box.text().toStdString();
}

// Null means that no help is showing, which the Escape test waits for. Hidden browsers are passed
// over, because a closed help may still exist as a widget.
QTextBrowser* OpenHelp()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* browser = qobject_cast<QTextBrowser*>(widget); browser != nullptr && browser->isVisible())
            return browser;
    }
    return nullptr;
}

TEST_F(TCollectionWindowTest, SchliessenOnThePlanningPageClosesTheWindow)
{
    Window->ShowPage(TCollectorWindow::PlanningPage);
    QTest::mouseClick(Window->Planning().CloseButton, Qt::LeftButton);
    EXPECT_FALSE(Window->isVisible());
    // The page itself was not hidden inside the window.
    EXPECT_TRUE(Window->Planning().isVisibleTo(Window.get()));
}

// Goes through three dialogs in a row: question, file, album. Each handler sets up the wait for
// the next dialog before it closes its own, so the whole chain runs inside the one Ctrl+N key
// click.
TEST_F(TCollectionWindowTest, NewAlbumWithoutACollectionOffersAFileThenTheAlbum)
{
    const QString broken = Folder.filePath(QStringLiteral("kaputt.db"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 8192 bytes of x are no database, so the window opened on this file asks what to do and is
    // told to go on without a collection.
    file.write(QByteArray(8192, 'x'));
    file.close();
    qputenv("SAMMELBILDER_DB", broken.toUtf8());
    WhenShown<QMessageBox>([](QMessageBox& box) { Click(box, QStringLiteral("Ohne Sammlung")); });
    OpenWindow();
    ASSERT_FALSE(Window->Collection().HasStore());

    // The handlers write to these locals by reference. That works because the key click below
    // returns only after the dialogs have closed, and the checks after it read the final values.
    const QString chosen = Folder.filePath(QStringLiteral("neu.db"));
    QString question;
    QString acceptText;
    QStringList buttonTexts;
    bool albumAsked = false;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        question = box.text();
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            acceptText = dialog.labelText(QFileDialog::Accept);
            // The labels are copied while the dialog is open, as the checks run after it has gone.
            for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
                buttonTexts << button->text();
            WhenShown<TAlbumDialog>([&](TAlbumDialog& album) {
                albumAsked = true;
                QTest::keyClicks(album.NameField, QStringLiteral("WM"));
                album.LayoutField->setText(QStringLiteral("1-20"));
                QTest::mouseClick(album.Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
            dialog.selectFile(chosen);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so it
            // still runs the file dialog's own version.
            static_cast<QDialog&>(dialog).accept();
        });
        Click(box, QStringLiteral("wählen"));
    });
    QTest::keyClick(Window.get(), Qt::Key_N, Qt::ControlModifier);

    EXPECT_TRUE(question.contains(QStringLiteral("keine Sammlung"))) << question.toStdString();
    // A file that is opened or made new: neither "Speichern" nor "Öffnen".
    EXPECT_EQ(acceptText, QStringLiteral("&Wählen"));
    for (const QString& text : buttonTexts)
        EXPECT_FALSE(text.contains(QStringLiteral("Speichern"))) << text.toStdString();
    EXPECT_TRUE(albumAsked);
    ASSERT_TRUE(Window->Collection().HasStore());
    EXPECT_EQ(Window->Collection().DatabasePath(), chosen);
    ASSERT_TRUE(Window->Collection().HasAlbum());
    EXPECT_EQ(Album().Name, "WM");
}

TEST_F(TCollectionWindowTest, NewAlbumWithoutACollectionCanBeCancelled)
{
    const QString broken = Folder.filePath(QStringLiteral("kaputt.db"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    qputenv("SAMMELBILDER_DB", broken.toUtf8());
    WhenShown<QMessageBox>([](QMessageBox& box) { Click(box, QStringLiteral("Ohne Sammlung")); });
    OpenWindow();

    int boxes = 0;
    // This wait answers one box and then ends, so the count tells only whether the question came.
    // A further dialog would show up as the active modal widget after the short wait.
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        ++boxes;
        box.reject();
    });
    QTest::keyClick(Window.get(), Qt::Key_N, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(Window->Collection().HasStore());
}

// Both helps (the planning's and the collection's) open within the
// screen, even when the window sits at its bottom, and Escape closes them.
TEST_F(TCollectionWindowTest, HelpOpensOnTheScreenAndClosesWithEscape)
{
    const QRect screen = Window->screen()->availableGeometry();
    Window->resize(screen.width() / 2, screen.height() / 2);
    // Leaves 20 pixels to the right of the window and below it. On an area of 800 × 600 at 0,0 a
    // window of 400 × 300 goes to 380,279 and ends near 780,579, so a help placed further right or
    // down without regard to the screen would stick out.
    Window->move(screen.left() + screen.width() / 2 - 20, screen.bottom() - screen.height() / 2 - 20);
    for (const auto page : {TCollectorWindow::AlbumPage, TCollectorWindow::PlanningPage}) {
        Window->ShowPage(page);
        // In the second round the help of the first has had the focus, so the window is made
        // active again before F1 is sent.
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        QTest::keyClick(Window.get(), Qt::Key_F1);
        QTextBrowser* help = OpenHelp();
        ASSERT_NE(help, nullptr) << page;
        EXPECT_TRUE(screen.contains(help->frameGeometry()))
            << page << ": " << help->frameGeometry().x() << "," << help->frameGeometry().y() << " "
            << help->frameGeometry().width() << "x" << help->frameGeometry().height();
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help, Qt::Key_Escape);
        // Waits instead of checking at once, and the next round needs it: OpenHelp returns the
        // first visible browser, which could otherwise still be the old help.
        EXPECT_TRUE(QTest::qWaitFor([] { return OpenHelp() == nullptr; })) << page;
    }
}

} // namespace
