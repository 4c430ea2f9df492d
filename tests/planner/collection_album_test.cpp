// The album in the collector's window: creating one through its dialog,
// packets typed and undone, wrong codes refused at the field, the grid's
// clicks and keys, a restart on the same database, and a database that
// cannot be opened.
#include "tests/planner/collection_window_fixture.h"
#include "tests/planner/planner_test_support.h"

#include "planner/collection/album_dialog.h"
#include "planner/collection/album_grid_model.h"
#include "planner/collection/album_page.h"
#include "planner/collection/collection_model.h"
#include "planner/collection/lists_page.h"
#include "planner/collection/packet_bar.h"
#include "planner/planner_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Copies is indexed by the picture's place in the layout, counted from 0, so code "12" of "1-980"
// is entry 11. The code must exist in the layout: Find's result is dereferenced without a check.
std::int32_t CopiesOf(const TAlbum& album, const std::string& code)
{
    return album.Copies.at(static_cast<std::size_t>(*album.Layout.Find(code)));
}

// The label shows all its text: a wrapped one is as high as its lines
// need at its width, and it lies within `dialog`.
void ExpectWhole(const QLabel& label, const QWidget& dialog, const char* what)
{
    // Meaningful only once the dialog is on screen, because isVisible() is false for a child of a
    // window not shown.
    EXPECT_TRUE(label.isVisible()) << what;
    if (label.wordWrap())
        EXPECT_GE(label.height(), label.heightForWidth(label.width())) << what << " at width " << label.width();
    else
        EXPECT_GE(label.width(), label.sizeHint().width()) << what;
    // mapTo translates into the dialog's coordinates, so a label nested in other widgets is
    // measured correctly too.
    EXPECT_TRUE(dialog.rect().contains(QRect(label.mapTo(&dialog, QPoint(0, 0)), label.size()))) << what;
}

} // namespace

// The preview and the reason for a wrong layout are never cut, at the
// dialog's own width nor at the narrowest it can be made, and speak of
// "1 Abschnitt" in the singular.
TEST_F(TCollectionWindowTest, NewAlbumDialogShowsItsPreviewAndProblemWhole)
{
    // Shown for real, since labels get their final width and height only when the layout runs on a
    // visible window.
    TAlbumDialog dialog(Window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.LayoutField->setText(QStringLiteral("1-20"));
    EXPECT_EQ(dialog.PreviewLabel->text(), QStringLiteral("20 Bilder in 1 Abschnitt: 1–20"));

    // 1 + 19 + 12 + 10 × 20 = 232 pictures in 13 sections, a preview long enough to need wrapping.
    const QString many = QStringLiteral("00, FWC 1-19, GLITZER 1-12, MEX 1-20, GER 1-20, BRA 1-20, ARG 1-20, "
                                        "FRA 1-20, ESP 1-20, ENG 1-20, KOR 1-20, JPN 1-20, USA 1-20");
    // The range 20-1 runs backwards, which makes the whole layout invalid and brings up the
    // problem label.
    const QString wrong = QStringLiteral("00, FWC 1-19, GLITZER 1-12, MEX 20-1, GER 1-20 und noch mehr Text");
    for (const bool narrow : {false, true}) {
        // Only the width shrinks to the minimum; the text then needs more lines, which is where a
        // label would be cut first.
        if (narrow)
            dialog.resize(dialog.minimumSizeHint().width(), dialog.height());
        dialog.LayoutField->setText(many);
        // A new text only schedules the relayout. Without handling the events here, the sizes
        // measured would belong to the previous text.
        QApplication::processEvents();
        EXPECT_TRUE(dialog.PreviewLabel->text().startsWith(QStringLiteral("232 Bilder in 13 Abschnitten")));
        ExpectWhole(*dialog.PreviewLabel, dialog, narrow ? "narrow preview" : "preview");
        dialog.LayoutField->setText(wrong);
        QApplication::processEvents();
        ExpectWhole(*dialog.LayoutProblem, dialog, narrow ? "narrow problem" : "problem");
    }
}

// Settings the store would refuse are refused in the dialog already, with
// the store's own message and the field marked; text that is no amount is
// the dialog's to explain.
TEST_F(TCollectionWindowTest, NewAlbumDialogRefusesSettingsWithTheStoresMessage)
{
    // The dialog is never shown, so the test reads texts, style sheets and enabled states, which
    // do not depend on visibility. Name and layout are filled in validly so that only the settings
    // can block OK.
    TAlbumDialog dialog(Window.get());
    dialog.NameField->setText(QStringLiteral("WM"));
    dialog.LayoutField->setText(QStringLiteral("1-5"));
    // Each row has one wrong setting and the field that must carry the mark. The layout "1-5" has
    // five pictures, so a packet of 6 is one too many; a budget of "zehn" never becomes a number.
    const struct {
        int Packet;
        const char* Budget;
        const char* Cap;
        QWidget* Marked;
        const char* Problem;
    } cases[] = {
        {6, "", "", dialog.PacketField, "Eine Tüte kann höchstens 5 Bilder enthalten, so viele hat das Album"},
        {5, "", "-2", dialog.OrderCapField, "Die Grenze für Nachbestellungen darf nicht negativ sein"},
        {5, "zehn", "", dialog.BudgetField, "Budget: bitte einen Betrag wie 0,90 eingeben"},
    };
    // Each row sets all three fields, so no mistake of the row before is left over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Problem);
        dialog.PacketField->setValue(c.Packet);
        dialog.BudgetField->setText(QString::fromUtf8(c.Budget));
        dialog.OrderCapField->setText(QString::fromUtf8(c.Cap));
        EXPECT_EQ(dialog.SettingsProblem->text(), QString::fromUtf8(c.Problem));
        // The mark is a style sheet on the field itself; an empty one means unmarked.
        EXPECT_FALSE(c.Marked->styleSheet().isEmpty());
        EXPECT_FALSE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    }
    dialog.PacketField->setValue(5);
    dialog.BudgetField->setText(QStringLiteral("10"));
    // An empty cap is valid and means the field was left out, so OK must come back.
    dialog.OrderCapField->clear();
    EXPECT_TRUE(dialog.SettingsProblem->text().isEmpty());
    EXPECT_TRUE(dialog.PacketField->styleSheet().isEmpty());
    EXPECT_TRUE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

// An album's checklist pasted as the layout, one section a line: its
// numbers are the codes, its names head the grid's sections with their
// progress and the lines of the lists, and a name typed in the packet
// line stands for its section.
TEST_F(TCollectionWindowTest, AChecklistPastedAsTheLayoutNamesTheSections)
{
    // 6 + 11 + 5 = 22 pictures. The line break at the end must not count as a fourth section.
    const QString checklist = QStringLiteral("001-006 Rusija\n007-017 Urugvaj\n305-309 Tko Sve Nedostaje?\n");
    {
        TAlbumDialog dialog(Window.get());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Emptied first, so that the pasted text is the whole layout. The paste goes through the
        // clipboard because that is where line breaks could be lost; setText would not exercise
        // it.
        dialog.LayoutField->clear();
        QGuiApplication::clipboard()->setText(checklist);
        dialog.LayoutField->paste();
        EXPECT_FALSE(dialog.LayoutProblem->isVisible()) << dialog.LayoutProblem->text().toStdString();
        EXPECT_EQ(dialog.PreviewLabel->text(),
                  QStringLiteral("22 Bilder in 3 Abschnitten: 001–006 Rusija, 007–017 Urugvaj, "
                                 "305–309 Tko Sve Nedostaje?"));
    }
    MakeAlbum(QStringLiteral("Rusija 2018"), checklist, PacketsOf(5));
    // Five codes for packets of five: 002, 003, 306, 007 and 007 again. The bare "3" stays in the
    // section named before it, leading zeros may be left out, and "sve nedostaje" matches despite
    // its small letters.
    TypePacket(QStringLiteral("Rusija 2, 3 Tko sve nedostaje 306 Urugvaj 7 7"));
    ASSERT_EQ(Album().Packets, 1);

    Window->ShowPage(TCollectorWindow::AlbumPage);
    const TAlbumGridModel& grid = Window->Album().GridModel();
    // Row 0 is the first section's heading, not a picture; the tooltip's 2 of 6 are 002 and 003.
    EXPECT_EQ(grid.index(0).data().toString(), QStringLiteral("Rusija (001 – 006)"));
    EXPECT_EQ(grid.index(0).data(Qt::ToolTipRole).toString(), QStringLiteral("Rusija (001 – 006): 2 von 6 eingeklebt"));
    // A heading sits in the row directly before its section's first picture, hence RowOf(...) - 1.
    EXPECT_EQ(grid.index(grid.RowOf(*Album().Layout.Find("305")) - 1).data().toString(),
              QStringLiteral("Tko Sve Nedostaje? (305 – 309)"));

    Window->ShowPage(TCollectorWindow::ListsPage);
    // Four different pictures were stuck in, so 22 - 4 = 18 are missing: 4 + 10 + 4 by section.
    // The second 007 is the one double below.
    EXPECT_EQ(Window->Lists().MissingText->toPlainText(),
              QStringLiteral("Fehlen (18):\nRusija: 001, 004-006\nUrugvaj: 008-017\nTko Sve Nedostaje?: 305, 307-309\n"));
    EXPECT_EQ(Window->Lists().DoublesText->toPlainText(), QStringLiteral("Doppelte (1):\nUrugvaj: 007\n"));
}

// Long codes fit their cells; Ctrl+Z takes the packet's line away and
// the status bar says what was undone (and redone).
TEST_F(TCollectionWindowTest, GridCellsHoldLongCodesAndUndoIsToldInTheStatusBar)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("FWC 1-19, GLITZER 1-12"));
    Window->ShowPage(TCollectorWindow::AlbumPage);
    QListView& grid = *Window->Album().Grid;
    // The grid must have been laid out before visualRect can be measured.
    QApplication::processEvents();
    // Measured in bold, the wider face, so that a code fits its cell in either weight.
    QFont bold = grid.font();
    bold.setBold(true);
    TAlbumGridModel& model = Window->Album().GridModel();
    const QModelIndex glitzer = model.index(model.RowOf(*Album().Layout.Find("GLITZER 10")));
    ASSERT_EQ(glitzer.data().toString(), QStringLiteral("GLITZER 10"));
    // The painted box is the cell less 2 pixels each side.
    EXPECT_GE(grid.visualRect(glitzer).width() - 4, QFontMetrics(bold).horizontalAdvance(QStringLiteral("GLITZER 10")));
    // Every cell alike, so the grid stays even.
    EXPECT_EQ(grid.visualRect(glitzer).width(), grid.visualRect(model.index(model.RowOf(0))).width());

    TypeTornPacket(QStringLiteral("FWC 1, GLITZER 10"));
    QLabel& line = *Window->PacketBar().FeedbackLabel;
    EXPECT_TRUE(line.isVisible());
    EXPECT_TRUE(line.text().startsWith(QStringLiteral("Neu (2)"))) << line.text().toStdString();
    // Sent to the packet line and not to the window: a line edit has a text undo of its own on
    // Ctrl+Z, and the album's undo must win over it.
    QTest::keyClick(Window->PacketBar().PacketField, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Album().Packets, 0);
    // Hidden and emptied: the line described a packet that no longer exists, so the report moves
    // to the status bar.
    EXPECT_FALSE(line.isVisible());
    EXPECT_FALSE(line.text().contains(QStringLiteral("Neu")));
    EXPECT_EQ(Window->statusBar()->currentMessage(), QStringLiteral("Rückgängig gemacht: Tüte: FWC 1, GLITZER 10"));
    QTest::keyClick(Window->PacketBar().PacketField, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Album().Packets, 1);
    EXPECT_EQ(Window->statusBar()->currentMessage(), QStringLiteral("Wiederholt: Tüte: FWC 1, GLITZER 10"));
}

// The companion records in the same file while the window is open: the
// Edit menu names the companion's packet when it opens, and undo (from the
// menu or by key, before the window noticed anything) takes back that
// packet and says so.
TEST_F(TCollectionWindowTest, UndoTakesBackWhatAnotherProcessRecordedAndNamesIt)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("1-20"), PacketsOf(3));
    TypePacket(QStringLiteral("1 2 3"));
    ASSERT_TRUE(Window->UndoAction().text().contains(QStringLiteral("Tüte: 1, 2, 3")));

    // Written by the companion into the same database behind the window's back; nothing tells the
    // window about it.
    RunCompanion({QStringLiteral("packet"), QStringLiteral("WM"), QStringLiteral("7"), QStringLiteral("8"),
                  QStringLiteral("9")});
    // Found by its title, which includes the & of the keyboard mnemonic, so renaming the menu
    // breaks this lookup.
    QMenu* edit = nullptr;
    for (QAction* action : Window->menuBar()->actions())
        if (action->text() == QStringLiteral("&Bearbeiten"))
            edit = action->menu();
    ASSERT_NE(edit, nullptr);
    // Emitted by hand in place of opening the menu, as this is the moment when the action's text
    // has to catch up with the database.
    emit edit->aboutToShow();
    EXPECT_EQ(Window->UndoAction().text(), QStringLiteral("&Rückgängig: Tüte: 7, 8, 9"));
    Window->UndoAction().trigger();
    EXPECT_EQ(Window->statusBar()->currentMessage(), QStringLiteral("Rückgängig gemacht: Tüte: 7, 8, 9"));
    // Entry 6 is picture 7 from the companion's packet, entry 0 is picture 1 from the window's
    // own, which must stay.
    EXPECT_EQ(Album().Copies[6], 0);
    EXPECT_EQ(Album().Copies[0], 1);
    EXPECT_EQ(Window->RedoAction().text(), QStringLiteral("&Wiederholen: Tüte: 7, 8, 9"));

    // The second round goes by key and without aboutToShow, so undo has to look at the database
    // itself instead of trusting the menu's last text.
    RunCompanion({QStringLiteral("packet"), QStringLiteral("WM"), QStringLiteral("10"), QStringLiteral("11"),
                  QStringLiteral("12")});
    QTest::keyClick(Window->PacketBar().PacketField, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Window->statusBar()->currentMessage(), QStringLiteral("Rückgängig gemacht: Tüte: 10, 11, 12"));
    EXPECT_EQ(Album().Copies[9], 0);
    EXPECT_EQ(Album().Packets, 1);
    const QByteArray history = RunCompanion({QStringLiteral("history"), QStringLiteral("WM")});
    // The number fits a count in which creating the album and the first undo are steps too:
    // creation 1, packets 2 and 3, undo 4, the packet 10, 11, 12 is 5.
    EXPECT_TRUE(history.contains("Rückgängig: Schritt 5")) << history.toStdString();
    // With both companion packets undone, the window's first packet is again the latest step that
    // undo can take back.
    EXPECT_EQ(Window->UndoAction().text(), QStringLiteral("&Rückgängig: Tüte: 1, 2, 3"));
}

// The dialog is modal, so the checks on it run in a callback while the key press that opened it is
// still being handled. The album is looked at only after OK has closed the dialog.
TEST_F(TCollectionWindowTest, NewAlbumDialogPreviewsTheLayoutAndMarksAWrongOne)
{
    // An ASSERT inside the callback leaves only the callback. The flag tells the test itself that
    // the dialog did open and that the callback got to its end.
    bool checked = false;
    // Has to be set up before Ctrl+N, because that call does not return until the dialog is
    // closed.
    WhenModalOpens([&](QWidget& widget) {
        auto* dialog = qobject_cast<TAlbumDialog*>(&widget);
        ASSERT_NE(dialog, nullptr);
        QPushButton* ok = dialog->Buttons->button(QDialogButtonBox::Ok);
        QTest::keyClicks(dialog->NameField, QStringLiteral("WM"));
        dialog->LayoutField->selectAll();
        // Typed key by key over the selected text, so the check runs on every half-finished layout
        // as well; only the final state is judged.
        QTest::keyClicks(dialog->LayoutField, QStringLiteral("00, FWC 1-29, MEX 20-1"));
        EXPECT_TRUE(dialog->LayoutProblem->isVisible());
        EXPECT_FALSE(ok->isEnabled());
        dialog->LayoutField->selectAll();
        QTest::keyClicks(dialog->LayoutField, QStringLiteral("00, FWC 1-29, MEX 1-20"));
        EXPECT_FALSE(dialog->LayoutProblem->isVisible());
        // 1 + 29 + 20 = 50 pictures.
        EXPECT_TRUE(dialog->PreviewLabel->text().startsWith(QStringLiteral("50 Bilder in 3 Abschnitten")))
            << dialog->PreviewLabel->text().toStdString();
        dialog->PacketField->setValue(5);
        // "0,9x" is no amount and disables OK; the backspace leaves "0,9", a price with a decimal
        // comma, which is stored as 0.9 below.
        QTest::keyClicks(dialog->PacketPriceField, QStringLiteral("0,9x"));
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClick(dialog->PacketPriceField, Qt::Key_Backspace);
        EXPECT_TRUE(ok->isEnabled());
        checked = true;
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::keyClick(Window.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(checked);
    ASSERT_TRUE(Window->Collection().HasAlbum());
    EXPECT_EQ(Album().Name, "WM");
    EXPECT_EQ(Album().Settings.PacketSize, 5);
    // An unset price would turn into 0 here and fail the comparison.
    EXPECT_DOUBLE_EQ(Album().Settings.PacketPrice.value_or(0), 0.9);
    EXPECT_EQ(Window->CurrentPage(), TCollectorWindow::AlbumPage);
    // 50 cells and a heading per section.
    EXPECT_EQ(Window->Album().GridModel().rowCount(), 53);
    EXPECT_EQ(Window->PacketBar().AlbumCombo->currentText(), QStringLiteral("WM"));
}

TEST_F(TCollectionWindowTest, APacketTypedIsRecordedAndUndoneAndRedoneWithTheStepsText)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("1-980"));
    // Seven codes with 12 twice: the first 12 counts as new, the second as a double, which gives
    // the 6 and 1 of the feedback line.
    TypePacket(QStringLiteral("12 45 230 7 88 301 12"));
    EXPECT_EQ(Album().Packets, 1);
    EXPECT_EQ(CopiesOf(Album(), "12"), 2);
    EXPECT_EQ(CopiesOf(Album(), "301"), 1);
    // The line is emptied after success, ready for the next packet.
    EXPECT_TRUE(Window->PacketBar().PacketField->text().isEmpty());
    EXPECT_EQ(Window->PacketBar().FeedbackLabel->text(),
              QStringLiteral("Neu (6): 12, 45, 230, 7, 88, 301 · Doppelt (1): 12"));
    // The grid shows the change in the cell's data.
    TAlbumGridModel& grid = Window->Album().GridModel();
    // Code 12 is picture 11 counted from 0; RowOf turns that into a row, which lies further down
    // because headings take rows too.
    EXPECT_EQ(grid.index(grid.RowOf(11)).data(TAlbumGridModel::CopiesRole).toInt(), 2);
    EXPECT_TRUE(Window->UndoAction().text().startsWith(QStringLiteral("&Rückgängig: Tüte: 12, 45, 230")))
        << Window->UndoAction().text().toStdString();

    // Ctrl+Z works from the empty packet line, as from anywhere.
    QTest::keyClick(Window->PacketBar().PacketField, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Album().Packets, 0);
    EXPECT_EQ(CopiesOf(Album(), "12"), 0);
    EXPECT_EQ(grid.index(grid.RowOf(11)).data(TAlbumGridModel::CopiesRole).toInt(), 0);
    // The packet was the only step that can be taken back; creating the album is not offered for
    // undo.
    EXPECT_FALSE(Window->UndoAction().isEnabled());
    EXPECT_TRUE(Window->RedoAction().text().startsWith(QStringLiteral("&Wiederholen: Tüte: 12")));

    // This time sent to the window, so the shortcut is proved to work from outside the packet line
    // as well.
    QTest::keyClick(Window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Album().Packets, 1);
    EXPECT_EQ(CopiesOf(Album(), "12"), 2);
    EXPECT_FALSE(Window->RedoAction().isEnabled());
}

// A change of settings is the latest step: the Edit menu names it, Ctrl+Z
// takes it back with the layout's factors, the packet stays.
TEST_F(TCollectionWindowTest, UndoTakesBackASettingsChangeAndTheMenuSaysSo)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("1-20"), PacketsOf(5));
    TypeTornPacket(QStringLiteral("1 2 3"));
    // Called on the collection directly, without a dialog. "x0.5" gives the section the factor
    // 0.5, so packet size and layout change in a single step.
    Window->Collection().ChangeSettings(PacketsOf(4), TAlbumLayout::Parse("1-20 x0.5"));
    EXPECT_TRUE(Window->UndoAction().text().startsWith(QStringLiteral("&Rückgängig: Einstellungen geändert")))
        << Window->UndoAction().text().toStdString();
    QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
    // Both halves of the step come back together: the size from 4 to 5 and the factor from 0.5 to
    // 1.
    EXPECT_EQ(Album().Settings.PacketSize, 5);
    EXPECT_DOUBLE_EQ(Album().Layout.Factor(0), 1.0);
    EXPECT_EQ(Album().Packets, 1);
    // The packet typed before is next in line for undo, while the settings change waits for redo.
    EXPECT_TRUE(Window->UndoAction().text().startsWith(QStringLiteral("&Rückgängig: Tüte: 1, 2, 3")));
    EXPECT_TRUE(Window->RedoAction().text().startsWith(QStringLiteral("&Wiederholen: Einstellungen geändert")));
    QTest::keyClick(Window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Album().Settings.PacketSize, 4);
    EXPECT_DOUBLE_EQ(Album().Layout.Factor(0), 0.5);
}

TEST_F(TCollectionWindowTest, AWrongCodeIsMarkedAtTheFieldAndNothingIsRecorded)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("00, FWC 1-29, MEX 1-20"), PacketsOf(5));
    // Three kinds of mistake: a number past the section's end (MEX stops at 20), a section the
    // album does not have, and six codes for packets of five.
    const struct {
        const char* Typed;
        const char* Named;  // in the reason
    } cases[] = {
        {"MEX1 fwc12 MEX21", "MEX21"},
        {"FWC 3 GER 4", "GER"},
        {"MEX1 MEX2 MEX3 MEX4 MEX5 MEX6", "höchstens 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        TypePacket(QString::fromUtf8(c.Typed));
        TPacketBar& bar = Window->PacketBar();
        EXPECT_TRUE(bar.ProblemLabel->isVisible());
        EXPECT_TRUE(bar.ProblemLabel->text().contains(QString::fromUtf8(c.Named))) << bar.ProblemLabel->text().toStdString();
        EXPECT_FALSE(bar.PacketField->styleSheet().isEmpty());
        // The typed text stays, so that one wrong code can be corrected without typing the packet
        // again.
        EXPECT_EQ(bar.PacketField->text(), QString::fromUtf8(c.Typed));
        // A packet is refused as a whole: MEX1 and fwc12 in the first row are valid, yet they are
        // not recorded either.
        EXPECT_EQ(Album().Packets, 0);
    }
    // Correcting the text clears the mark; a good packet goes in.
    TypeTornPacket(QStringLiteral("MEX1 fwc12 00"));
    EXPECT_FALSE(Window->PacketBar().ProblemLabel->isVisible());
    EXPECT_EQ(Album().Packets, 1);
    // "fwc12" was typed in small letters and without the space, and still finds "FWC 12".
    EXPECT_EQ(CopiesOf(Album(), "FWC 12"), 1);
    EXPECT_EQ(CopiesOf(Album(), "00"), 1);
}

TEST_F(TCollectionWindowTest, TheGridAddsACopyOnAClickAndGivesOneAwayOnDelete)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("1-100"));
    Window->ShowPage(TCollectorWindow::AlbumPage);
    TAlbumPage& page = Window->Album();
    QListView& grid = *page.Grid;
    QTRY_VERIFY(grid.isVisible());
    // Picture 4 counted from 0, the code 5. Rows and pictures differ by the headings, so the row
    // comes from RowOf.
    const QModelIndex cell = page.GridModel().index(page.GridModel().RowOf(4));
    // Scrolled into view first, since a click lands on the viewport and needs a cell that lies
    // within it.
    grid.scrollTo(cell);
    // Item views receive mouse events on their viewport. Two clicks in a row on the same cell must
    // add two copies.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    EXPECT_EQ(Album().Copies[4], 2);
    grid.setCurrentIndex(cell);
    // Delete acts on the current cell and takes away one copy, not both: 2 becomes 1.
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(Album().Copies[4], 1);

    // The filters and the search.
    page.FilterCombo->setCurrentIndex(1);
    EXPECT_EQ(page.GridModel().rowCount(), 100);  // 99 missing and the heading
    page.FilterCombo->setCurrentIndex(2);
    // No picture passes this filter now, and a section without pictures shows no heading either,
    // so the grid is wholly empty.
    EXPECT_EQ(page.GridModel().rowCount(), 0);
    // The leading zero is ignored. Under the filter still set, the picture would have no row, so a
    // successful search goes back to filter 0 and makes entry 76 current.
    EXPECT_TRUE(page.FindCode(QStringLiteral("077")));
    EXPECT_EQ(page.FilterCombo->currentIndex(), 0);
    EXPECT_EQ(grid.currentIndex().data(TAlbumGridModel::PictureRole).toInt(), 76);
    // The album ends at 100.
    EXPECT_FALSE(page.FindCode(QStringLiteral("101")));
}

TEST_F(TCollectionWindowTest, TheWindowRestartsOnTheSameDatabaseWithEverythingThere)
{
    // Two albums, so that the restart has to choose: the one used last must come back, not the
    // first one.
    MakeAlbum(QStringLiteral("Erstes"), QStringLiteral("1-50"));
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("1-980"));
    TypePacket(QStringLiteral("1 2 3 4 5 6 7"));
    TypeTornPacket(QStringLiteral("7 8 9"));
    // Leaves an undone packet behind, so that the restart also has a pending redo to bring back.
    QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
    Window->ShowPage(TCollectorWindow::ListsPage);

    // Replaces Window by a new one on the same database; whatever is checked from here on was read
    // back from storage.
    OpenWindow();
    ASSERT_TRUE(Window->Collection().HasAlbum());
    EXPECT_EQ(Album().Name, "WM");
    EXPECT_EQ(Album().Packets, 1);
    // Picture 7 was in both packets; with the second one undone it counts once.
    EXPECT_EQ(Album().Copies[6], 1);
    // The page shown last is remembered as well.
    EXPECT_EQ(Window->CurrentPage(), TCollectorWindow::ListsPage);
    EXPECT_TRUE(Window->RedoAction().text().startsWith(QStringLiteral("&Wiederholen: Tüte: 7, 8, 9")));
    EXPECT_EQ(Window->PacketBar().AlbumCombo->count(), 2);
    // And the companion sees the same album.
    EXPECT_TRUE(RunCompanion({QStringLiteral("list")}).contains("WM: 980 Bilder, 973 fehlen"));
}

TEST_F(TCollectionWindowTest, ADatabaseThatCannotBeOpenedIsExplainedAndThePlanningStillWorks)
{
    const QString broken = Folder.filePath(QStringLiteral("kaputt.db"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 8192 letters x: the file exists and can be read, but its content is no database, so opening
    // fails on the content and not on the path.
    file.write(QByteArray(8192, 'x'));
    // Closed before use, so that the bytes are in the file when the window opens it.
    file.close();
    QString shown;
    // Prepared before OpenDatabase, which waits on the message box. The box's text is copied out
    // because the box is gone by the time it is checked.
    WhenModalOpens([&](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        // The button is found by its label; if no label contains these words, nothing is clicked
        // here.
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().contains(QStringLiteral("Ohne Sammlung")))
                QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    // False reports the failure to the caller, while the collection keeps the store it had.
    EXPECT_FALSE(Window->OpenDatabase(broken));
    EXPECT_TRUE(shown.contains(QStringLiteral("kaputt.db"))) << shown.toStdString();
    EXPECT_TRUE(Window->Collection().HasStore());  // the one open before stays
    // The planning page computes as before.
    Window->ShowPage(TCollectorWindow::PlanningPage);
    Window->Planning().UpdateNow();
    // The outcome need not be there when UpdateNow returns, so the test waits for it instead of
    // checking once.
    EXPECT_TRUE(WaitFor([&] { return Window->Planning().Outcome() != nullptr; }));
}
