// The steps a collector rarely means, in the collector's window: it asks
// before recording a packet shorter than the album's, before giving away the last (glued) copy of a picture and before
// applying a friend's list a second time.
#include "tests/planner/collection_window_fixture.h"
#include "tests/planner/planner_test_support.h"

#include "planner/collection/album_grid_model.h"
#include "planner/collection/album_page.h"
#include "planner/collection/collection_model.h"
#include "planner/collection/friend_swap_page.h"
#include "planner/collection/packet_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>

namespace {

// Answers the next question with the button `answer`, keeping its text.
void Answer(QMessageBox::StandardButton answer, QString& asked)
{
    WhenModalOpens([answer, &asked](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        ASSERT_NE(box, nullptr);
        asked = box->text();
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
}

}  // namespace

// Delete on a cell gives a double away without a word; on the last copy
// it asks, and "Nein" keeps it.
TEST_F(TCollectionWindowTest, TheGridAsksBeforeGivingAwayTheLastCopy)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("1-20"));
    Window->Collection().Store().AddPictures("WM", {4, 4}, TSource::Gift);
    Window->Collection().SelectAlbum(QStringLiteral("WM"));
    Window->ShowPage(TCollectorWindow::AlbumPage);
    TAlbumPage& page = Window->Album();
    QListView& grid = *page.Grid;
    QTRY_VERIFY(grid.isVisible());
    grid.setCurrentIndex(page.GridModel().index(page.GridModel().RowOf(4)));

    QTest::keyClick(&grid, Qt::Key_Delete);  // the double
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Album().Copies[4], 1);

    QString asked;
    Answer(QMessageBox::No, asked);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_TRUE(asked.contains(QStringLiteral("5 ist nur einmal da"))) << asked.toStdString();
    EXPECT_EQ(Album().Copies[4], 1);

    asked.clear();
    Answer(QMessageBox::Yes, asked);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_EQ(Album().Copies[4], 0);
}

// A list the companion already applied is stale in the window too: the
// question says so, "Nein" records nothing, "Ja" a second swap.
TEST_F(TCollectionWindowTest, TheWindowAsksBeforeApplyingAListASecondTime)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("00, MEX 1-10"), PacketsOf(5));
    Window->Collection().Store().AddPictures("WM", {1, 1, 1, 1}, TSource::Gift);
    const QString list = QStringLiteral("Fehlen: MEX 1\nDoppelte: MEX 6, MEX 7, MEX 8\n");
    QFile file(Folder.filePath(QStringLiteral("freund.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(list.toUtf8());
    file.close();
    RunCompanion({QStringLiteral("swap"), QStringLiteral("WM"), QStringLiteral("--friend"), file.fileName(),
                  QStringLiteral("--apply")});
    Window->Collection().SelectAlbum(QStringLiteral("WM"));
    const std::int32_t spare = Album().Copies[1];
    ASSERT_EQ(spare, 3);

    Window->ShowPage(TCollectorWindow::SwapPage);
    TFriendSwapPage& page = Window->Swap();
    page.FriendText->setPlainText(QStringLiteral("Fehlen: MEX 1\r\nDoppelte: MEX 6, MEX 7, MEX 8"));
    ASSERT_TRUE(page.ApplyButton->isEnabled());
    QString asked;
    Answer(QMessageBox::No, asked);
    QTest::mouseClick(page.ApplyButton, Qt::LeftButton);
    EXPECT_TRUE(asked.contains(QStringLiteral("schon eingetragen (Schritt 3 vom"))) << asked.toStdString();
    EXPECT_EQ(Album().Copies[1], spare);
    // Without asking, the store refuses it as well.
    WhenModalOpens([](QWidget& widget) { widget.close(); });
    EXPECT_FALSE(page.Apply());
    EXPECT_EQ(Album().Copies[1], spare);

    Answer(QMessageBox::Yes, asked);
    QTest::mouseClick(page.ApplyButton, Qt::LeftButton);
    EXPECT_EQ(Album().Copies[1], spare - 1);

    // Another list is asked about as any swap.
    page.FriendText->setPlainText(QStringLiteral("Fehlen: MEX 1\nDoppelte: MEX 8"));
    asked.clear();
    Answer(QMessageBox::Yes, asked);
    QTest::mouseClick(page.ApplyButton, Qt::LeftButton);
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Den Tausch eintragen"))) << asked.toStdString();
    EXPECT_EQ(Album().Copies[1], spare - 2);
}

// Fewer codes than a packet holds: the window asks; "Nein" keeps the text
// for correcting, "Ja" records a torn packet. A label without its number
// is refused at the field.
TEST_F(TCollectionWindowTest, TheWindowAsksBeforeRecordingAShortPacket)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("00, MEX 1-10, KOR 1-10"), PacketsOf(3));
    TPacketBar& bar = Window->PacketBar();
    QString asked;
    Answer(QMessageBox::No, asked);
    TypePacket(QStringLiteral("MEX 1 MEX 2"));
    EXPECT_TRUE(asked.contains(QStringLiteral("Die Tüte hat nur 2 von 3 Bildern"))) << asked.toStdString();
    EXPECT_EQ(Album().Packets, 0);
    EXPECT_EQ(bar.PacketField->text(), QStringLiteral("MEX 1 MEX 2"));
    EXPECT_TRUE(bar.ProblemLabel->isVisible());

    asked.clear();
    Answer(QMessageBox::Yes, asked);
    TypePacket(QStringLiteral("MEX 1 MEX 2"));
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_EQ(Album().Packets, 1);
    EXPECT_TRUE(bar.PacketField->text().isEmpty());

    TypePacket(QStringLiteral("MEX 6 KOR MEX 7 00"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Album().Packets, 1);
    EXPECT_EQ(bar.ProblemLabel->text(), QStringLiteral("Nicht im Album oder nicht lesbar: KOR; nichts eingetragen"));

    TypePacket(QStringLiteral("MEX 6 KOR 1 00"));
    EXPECT_EQ(Album().Packets, 2);
}
