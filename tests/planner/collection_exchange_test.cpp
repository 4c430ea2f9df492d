// Swaps and lists from the collector's window, against the companion and
// the core: a friend's pasted lists give the proposal of `album swap`, a
// swap meet of three the arrangement of the swap-meet core, and the lists
// page the texts of `album missing` and `album doubles`.
#include "tests/planner/collection_window_fixture.h"
#include "tests/planner/planner_test_support.h"

#include "core/album/album_state.h"
#include "core/swapmeet/swap_meet_text.h"
#include "planner/collection/collection_model.h"
#include "planner/collection/friend_swap_page.h"
#include "planner/collection/lists_page.h"
#include "planner/collection/meet_page.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTest>

namespace {

// Reads the codes out of the companion's JSON. A missing key or a value that is no array becomes
// an empty list instead of an error, so a comparison alone could pass on two empty lists.
std::vector<std::string> Codes(const QJsonValue& list)
{
    std::vector<std::string> codes;
    for (const QJsonValue& code : list.toArray())
        codes.push_back(code.toString().toStdString());
    return codes;
}

// Turns the album's picture numbers into the printed codes, keeping their order, so that they can
// be compared with the companion's JSON, which speaks in codes. The comparison is therefore
// sensitive to order as well.
std::vector<std::string> Codes(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures)
{
    std::vector<std::string> codes;
    for (const std::int32_t picture : pictures)
        codes.push_back(layout.Code(picture));
    return codes;
}

} // namespace

TEST_F(TCollectionWindowTest, AFriendsPastedListsGiveTheCompanionsProposalAndTheSwapIsApplied)
{
    // After the three packets FWC1, FWC2, FWC3 and MEX2 are there more than once, while 00 and
    // MEX4 are single. Of the friend's wishes only FWC 1-3 can thus come from doubles, and the
    // four pictures offered are all missing here.
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("00, FWC 1-10, MEX 1-10"), PacketsOf(5));
    TypePacket(QStringLiteral("00 FWC1 FWC2 FWC3 FWC4"));
    TypePacket(QStringLiteral("FWC1 FWC2 FWC2 MEX1 MEX2"));
    TypePacket(QStringLiteral("FWC3 MEX2 MEX3 MEX4 MEX5"));
    const QString friends = QStringLiteral("Hallo! Meine Listen:\nFehlen: 00, FWC 1-3, MEX 4\n"
                                           "Doppelte: FWC 7 (2x), FWC 9, MEX 8, MEX 10\n");
    // The companion gets the same text as the window, but by file name. The file is closed before
    // the companion runs, so that nothing is left in the write buffer.
    QFile file(Folder.filePath(QStringLiteral("freund.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(friends.toUtf8());
    file.close();

    Window->ShowPage(TCollectorWindow::SwapPage);
    TFriendSwapPage& page = Window->Swap();
    page.FriendText->setFocus();
    // Typed as a user pastes, character by character.
    for (const QChar ch : friends) {
        // A line break is sent as the Return key and other characters as the text of a key event,
        // since the editor inserts that text whatever the key code is.
        if (ch == QLatin1Char('\n')) {
            QTest::keyClick(page.FriendText, Qt::Key_Return);
        } else {
            QTest::sendKeyEvent(QTest::Press, page.FriendText, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, page.FriendText, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // No button was pressed: typing alone must have led to a proposal. It is asserted because the
    // lines below dereference it.
    ASSERT_TRUE(page.Proposal().has_value());

    // Run without --apply, so the companion only proposes and the album stays as it was for the
    // window's own swap further down.
    const QJsonObject expected = QJsonDocument::fromJson(
        RunCompanion({QStringLiteral("swap"), QStringLiteral("WM"), QStringLiteral("--friend"), file.fileName(),
                      QStringLiteral("--format"), QStringLiteral("json")})).object();
    const TAlbumLayout layout = Album().Layout;
    EXPECT_EQ(Codes(layout, page.Proposal()->CanGet), Codes(expected[QStringLiteral("CanGet")]));
    EXPECT_EQ(Codes(layout, page.Proposal()->CanGive), Codes(expected[QStringLiteral("CanGive")]));
    EXPECT_EQ(Codes(layout, page.Proposal()->Get), Codes(expected[QStringLiteral("Get")]));
    EXPECT_EQ(Codes(layout, page.Proposal()->Give), Codes(expected[QStringLiteral("Give")]));
    // Keeps the comparisons above from passing merely because both sides found nothing to swap.
    EXPECT_FALSE(page.Proposal()->Get.empty());
    EXPECT_TRUE(page.ReplyText->toPlainText().contains(QStringLiteral("FWC")));

    // Both lists and the album are copied before applying, because the swap changes the album that
    // the proposal was worked out from.
    const auto get = page.Proposal()->Get;
    const auto give = page.Proposal()->Give;
    const TAlbum before = Album();
    ASSERT_TRUE(page.Apply());
    for (const std::int32_t picture : get)
        EXPECT_EQ(Album().Copies[static_cast<std::size_t>(picture)], before.Copies[static_cast<std::size_t>(picture)] + 1);
    for (const std::int32_t picture : give)
        EXPECT_EQ(Album().Copies[static_cast<std::size_t>(picture)], before.Copies[static_cast<std::size_t>(picture)] - 1);
    EXPECT_TRUE(Window->UndoAction().text().startsWith(QStringLiteral("&Rückgängig: Getauscht: bekommen FWC")))
        << Window->UndoAction().text().toStdString();
}

TEST_F(TCollectionWindowTest, ASwapMeetOfThreeGivesTheCoresArrangementAndIsApplied)
{
    // Anna's album is made last and is therefore the one open in the window. She becomes the first
    // participant without being added, which is why adding her below fails.
    const TAlbumSettings settings = PacketsOf(3);
    MakeAlbum(QStringLiteral("Ben"), QStringLiteral("1-12"), settings);
    TypePacket(QStringLiteral("2 2 5"));
    TypePacket(QStringLiteral("6 7 8"));
    MakeAlbum(QStringLiteral("Anna"), QStringLiteral("1-12"), settings);
    TypePacket(QStringLiteral("1 1 3"));
    TypePacket(QStringLiteral("4 9 10"));
    Window->ShowPage(TCollectorWindow::MeetPage);
    TMeetPage& page = Window->Meet();
    ASSERT_TRUE(page.AddAlbum(QStringLiteral("Ben")));
    // Cem has no album in the database, only a list. He lacks Anna's spare 1 and Ben's spare 2 and
    // offers 11 and 12, which both of them lack.
    ASSERT_TRUE(page.AddPasted(QStringLiteral("Cem"), QStringLiteral("Fehlen: 1, 2\nDoppelte: 11, 12, 3 (2x)")));
    EXPECT_FALSE(page.AddAlbum(QStringLiteral("Anna")));  // already there
    // A list read only in part is refused, as by the companion: swaps
    // arranged on half a list would hand over pictures nobody asked for.
    QString message;
    const auto connection = QObject::connect(&page, &TMeetPage::Message, [&](const QString& text) { message = text; });
    // The album ends at 12, so 99 cannot be read. The 4 beside it is fine, yet the whole list is
    // turned down, and the table still has three rows afterwards.
    EXPECT_FALSE(page.AddPasted(QStringLiteral("Dora"), QStringLiteral("Fehlen: 1, 2\nDoppelte: 99, 4")));
    QObject::disconnect(connection);
    EXPECT_EQ(message, QStringLiteral("Liste von Dora, Zeile 2: „99“ ist kein Bild des Albums"));
    EXPECT_EQ(page.ParticipantsTable->rowCount(), 3);

    // The order matters: the result left by the last pass, index 0, is the one applied after the
    // loop.
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        page.ModeCombo->setCurrentIndex(mode);
        page.Compute();
        // Compute returns before the work is done, so the test waits until there is a result and
        // the page is idle.
        ASSERT_TRUE(WaitFor([&] { return page.Result().has_value() && !page.Busy(); }));
        // The core is given the page's own input, so this checks that the page hands the core's
        // result on unchanged, not whether the arrangement is a good one.
        const TSwapMeetResult expected = ArrangeSwapMeet(*page.Input());
        EXPECT_EQ(page.Input()->Participants.size(), 3u);
        EXPECT_EQ(page.Result()->Moved, expected.Moved);
        EXPECT_EQ(page.Result()->Rings, expected.Rings);
        for (std::size_t i = 0; i < expected.Participants.size(); ++i)
            EXPECT_EQ(page.Result()->Participants[i].Receives, expected.Participants[i].Receives);
        EXPECT_GT(expected.Moved, 0);
        // The companion's words for the meet, letters and all.
        EXPECT_EQ(page.ResultText->toPlainText().toStdString(), WriteSwapMeetText(*page.Input(), *page.Result()));
    }
    // Fair mode: Anna gives Cem a 1, Cem gives Ben a 12 ..., applied to the
    // albums of the database.
    const TSwapMeetResult result = *page.Result();
    // Participants keep the order in which they joined: 0 is Anna, 1 is Ben. Each picture Anna
    // receives fills a gap, so her missing count must drop by exactly this number.
    const std::int32_t annaGets = static_cast<std::int32_t>(result.Participants[0].Receives.size());
    const std::int32_t missingBefore = static_cast<std::int32_t>(MissingPictures(Album()).size());
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(static_cast<std::int32_t>(MissingPictures(Album()).size()), missingBefore - annaGets);
    // Album() is Anna's, so Ben's has to be loaded from the store to see that the swap reached him
    // too.
    const TAlbum ben = Window->Collection().Store().Load("Ben");
    EXPECT_EQ(static_cast<std::int32_t>(MissingPictures(ben).size()),
              result.Participants[1].MissingAfter);
}

TEST_F(TCollectionWindowTest, ASwapMeetOverAnAlbumChangedByTheCompanionIsRefusedWhole)
{
    const TAlbumSettings settings = PacketsOf(3);
    MakeAlbum(QStringLiteral("Ben"), QStringLiteral("1-12"), settings);
    TypePacket(QStringLiteral("2 2 5"));
    MakeAlbum(QStringLiteral("Anna"), QStringLiteral("1-12"), settings);
    TypePacket(QStringLiteral("1 1 3"));
    Window->ShowPage(TCollectorWindow::MeetPage);
    TMeetPage& page = Window->Meet();
    ASSERT_TRUE(page.AddAlbum(QStringLiteral("Ben")));
    page.Compute();
    ASSERT_TRUE(WaitFor([&] { return page.Result().has_value() && !page.Busy(); }));
    ASSERT_EQ(page.Result()->Moved, 2);  // Anna's 1 for Ben's 2

    // The companion changes Ben's album after the meet was arranged.
    RunCompanion({QStringLiteral("add"), QStringLiteral("Ben"), QStringLiteral("9")});
    QString shown;
    // Set up before Apply, because the message box holds Apply up until it is closed.
    WhenModalOpens([&](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    EXPECT_FALSE(page.Apply());
    EXPECT_TRUE(shown.contains(QStringLiteral("Ben"))) << shown.toStdString();
    TAlbumStore& store = Window->Collection().Store();
    // Anna's album was not touched by the companion, but it must have no swap either: a swap
    // recorded on one side only would leave the two albums contradicting each other.
    for (const char* name : {"Anna", "Ben"}) {
        for (const TStep& step : store.History(name))
            EXPECT_NE(step.Kind, TStepKind::Swap) << name;
    }
    // The outdated result is dropped, so a second Apply needs a new Compute first.
    EXPECT_FALSE(page.Result().has_value());

    // Arranged again on the albums as they are now, it is recorded in both.
    page.Compute();
    ASSERT_TRUE(WaitFor([&] { return page.Result().has_value() && !page.Busy(); }));
    ASSERT_TRUE(page.Apply());
    // Copies is counted from zero, so index 1 is picture 2, and index 0 in Ben's album below is
    // picture 1.
    EXPECT_EQ(Album().Copies[1], 1);  // Anna got Ben's 2
    EXPECT_EQ(store.Load("Ben").Copies[0], 1);
    EXPECT_EQ(Window->UndoAction().text(), QStringLiteral("&Rückgängig: Getauscht: bekommen 2; gegeben 1"));
}

// A list pasted or loaded for a meet names its collector by its "Name:"
// line, as the companion reads it; without one the name given holds.
TEST_F(TCollectionWindowTest, AMeetsListIsNamedByItsNameLine)
{
    MakeAlbum(QStringLiteral("Anna"), QStringLiteral("1-12"), PacketsOf(3));
    TypePacket(QStringLiteral("1 1 3"));
    Window->ShowPage(TCollectorWindow::MeetPage);
    TMeetPage& page = Window->Meet();
    ASSERT_TRUE(page.AddPasted(QStringLiteral("dora-liste"), QStringLiteral("Name: Dora\nFehlen: 1\nDoppelte: 4")));
    ASSERT_TRUE(page.AddPasted(QStringLiteral("Emil"), QStringLiteral("Fehlen: 2\nDoppelte: 5")));
    // Asserted, because item() gives null for a row that is not there and the next lines
    // dereference it.
    ASSERT_EQ(page.ParticipantsTable->rowCount(), 3);
    EXPECT_EQ(page.ParticipantsTable->item(1, 0)->text(), QStringLiteral("Dora"));
    EXPECT_EQ(page.ParticipantsTable->item(1, 2)->text(), QStringLiteral("1"));
    EXPECT_EQ(page.ParticipantsTable->item(2, 0)->text(), QStringLiteral("Emil"));
    QString message;
    const auto connection = QObject::connect(&page, &TMeetPage::Message, [&](const QString& text) { message = text; });
    EXPECT_FALSE(page.AddPasted(QStringLiteral("fred.txt"), QStringLiteral("Name: Fred\nFehlen: 1\nDoppelte: 99")));
    QObject::disconnect(connection);
    EXPECT_EQ(message, QStringLiteral("Liste von Fred, Zeile 3: „99“ ist kein Bild des Albums"));
}

TEST_F(TCollectionWindowTest, TheListsPageShowsTheCompanionsTextsAndCopiesThem)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("00, FWC 1-10, MEX 1-10"), PacketsOf(5));
    TypePacket(QStringLiteral("00 FWC1 FWC2 FWC3 FWC4"));
    TypePacket(QStringLiteral("FWC1 FWC2 FWC2 MEX1 MEX2"));
    Window->ShowPage(TCollectorWindow::ListsPage);
    TListsPage& page = Window->Lists();
    // Compared byte for byte, so spacing and line breaks must match the companion's output too.
    EXPECT_EQ(page.MissingText->toPlainText().toUtf8(), RunCompanion({QStringLiteral("missing"), QStringLiteral("WM")}));
    EXPECT_EQ(page.DoublesText->toPlainText().toUtf8(), RunCompanion({QStringLiteral("doubles"), QStringLiteral("WM")}));
    // A step while the page is shown writes them anew.
    TypeTornPacket(QStringLiteral("MEX1"));
    EXPECT_TRUE(page.DoublesText->toPlainText().contains(QStringLiteral("MEX: 1\n")));
    // The copy is made after that step, so the clipboard must hold the text as shown now.
    QTest::mouseClick(page.CopyMissingButton, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page.MissingText->toPlainText());
}
