/*
 * Builds the main window around one TCollectionModel and puts dialogs and error boxes between the
 * menus and its methods. The packet bar stays above a splitter with the page list on the left and
 * the stacked pages on the right. The constructor restores the window but opens no collection;
 * OpenAtStart does that as a separate step. Menu actions call the collection inside Guarded or a
 * try block of their own, and its signals come back to UpdateActions, which sets the texts and
 * states of the menu entries. Page switches go through Navigation_, which drives Pages_.
 */
#include "planner/collection/collector_window.h"

#include "planner/collection/album_dialog.h"
#include "planner/collection/album_page.h"
#include "core/album/step_text.h"
#include "planner/collection/collection_model.h"
#include "planner/collection/forecast_page.h"
#include "planner/collection/friend_swap_page.h"
#include "planner/collection/help_texts.h"
#include "planner/collection/lists_page.h"
#include "planner/collection/meet_page.h"
#include "planner/collection/packet_bar.h"
#include "planner/collection/rarity_page.h"
#include "planner/help_window.h"
#include "planner/planner_help.h"
#include "planner/planner_layout.h"
#include "planner/planner_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <exception>

namespace {

// The settings live on between runs under these names. After a key is renamed, the saved value is
// no longer found and the next start uses the default.
const char* const GeometryKey = "Fenster/Geometrie";
const char* const StateKey = "Fenster/Zustand";
const char* const SplitterKey = "Fenster/Teiler";
const char* const PageKey = "Fenster/Seite";
const char* const LastAlbumKey = "Sammlung/LetztesAlbum";

// Holds a page in its scroll area. A page whose rows wrap has a height for
// each width; the scroll area would then keep the page at its preferred
// height and scroll. Asked for the height at a width, this pane gives the
// least the page needs there instead, so that a page shrinks into a low
// window as far as its fields allow, and scrolls only beyond that.
class TPagePane : public QWidget {
public:
    TPagePane(QWidget* page, QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
    }

    // The constructor installs the layout, so layout() is not null here.
    int heightForWidth(int width) const override { return layout()->totalMinimumHeightForWidth(width); }
};

} // namespace

TCollectorWindow::TCollectorWindow(QWidget* parent)
    : QMainWindow(parent), Collection_(new TCollectionModel(this))
{
    setWindowTitle(QStringLiteral("Sammelbilder – Planer"));
    resize(1200, 860);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    // The bar sits outside the page stack, so a packet can be typed whichever page is shown.
    Bar_ = new TPacketBar(*Collection_, central);
    layout->addWidget(Bar_);
    Splitter_ = new QSplitter(Qt::Horizontal, central);
    layout->addWidget(Splitter_, 1);
    setCentralWidget(central);

    Navigation_ = new QListWidget(Splitter_);
    Navigation_->setAccessibleName(QStringLiteral("Seiten"));
    Pages_ = new QStackedWidget(Splitter_);
    Planning_ = new TPlannerWindow(Pages_);
    AlbumPage_ = new TAlbumPage(*Collection_, Pages_);
    Lists_ = new TListsPage(*Collection_, Pages_);
    Swap_ = new TFriendSwapPage(*Collection_, Pages_);
    Meet_ = new TMeetPage(*Collection_, Pages_);
    Forecast_ = new TForecastPage(*Collection_, Pages_);
    Rarity_ = new TRarityPage(*Collection_, Pages_);
    // The order here counts: a page's place is its row in Navigation_, its index in Pages_, its
    // TPage value and its Ctrl+digit. A page added or moved needs the same change in TPage.
    const std::pair<QWidget*, QString> pages[] = {
        {Planning_, QStringLiteral("Planung")},     {AlbumPage_, QStringLiteral("Album")},
        {Lists_, QStringLiteral("Listen")},         {Swap_, QStringLiteral("Tausch mit Freund")},
        {Meet_, QStringLiteral("Tauschtreffen")},   {Forecast_, QStringLiteral("Prognose")},
        {Rarity_, QStringLiteral("Seltenheit")},
    };
    for (const auto& [page, name] : pages) {
        // A page wider or taller than a small screen scrolls instead of
        // making the window larger than the screen; the planning page
        // scrolls its parts itself.
        if (page == Planning_) {
            // Added directly, so its index comes from the same loop and matches its row in the
            // list.
            Pages_->addWidget(page);
        } else {
            auto* scrolled = new QScrollArea(Pages_);
            // The pane follows the size of the viewport; otherwise it would stay at its own size
            // and leave the rest of a large window empty.
            scrolled->setWidgetResizable(true);
            scrolled->setFrameShape(QFrame::NoFrame);
            // Keeps the scroll area itself from becoming a stop of its own on the way through the
            // fields with Tab.
            scrolled->setFocusPolicy(Qt::NoFocus);
            scrolled->setWidget(new TPagePane(page, scrolled));
            Pages_->addWidget(scrolled);
        }
        Navigation_->addItem(name);
    }
    // Index 1 is the page stack: it takes the width gained when the window grows, while the list
    // keeps its own.
    Splitter_->setStretchFactor(1, 1);
    // Together 1200, the width the window starts with.
    Splitter_->setSizes({160, 1040});
    // Connected before the saved page is restored below, as that only sets the row and relies on
    // this link to switch the stack.
    connect(Navigation_, &QListWidget::currentRowChanged, Pages_, &QStackedWidget::setCurrentIndex);

    // Comes after the loop, because the menu takes one entry per row of Navigation_, and before
    // the connections to UpdateActions, which uses the actions made here.
    BuildMenus();
    connect(Bar_, &TPacketBar::Message, this, &TCollectorWindow::ShowStatus);
    connect(AlbumPage_, &TAlbumPage::Message, this, &TCollectorWindow::ShowStatus);
    connect(Lists_, &TListsPage::Message, this, &TCollectorWindow::ShowStatus);
    connect(Swap_, &TFriendSwapPage::Message, this, &TCollectorWindow::ShowStatus);
    connect(Meet_, &TMeetPage::Message, this, &TCollectorWindow::ShowStatus);
    connect(Forecast_, &TForecastPage::Message, this, &TCollectorWindow::ShowStatus);
    connect(Rarity_, &TRarityPage::Message, this, &TCollectorWindow::ShowStatus);
    connect(Collection_, &TCollectionModel::UndoStateChanged, this, &TCollectorWindow::UpdateActions);
    // The name is saved at each change rather than on closing, so it is kept even when the window
    // does not close in the ordinary way. With no current album an empty name is saved.
    connect(Collection_, &TCollectionModel::CurrentAlbumChanged, this, [this] {
        UpdateActions();
        QSettings().setValue(LastAlbumKey, Collection_->AlbumName());
    });

    QSettings settings;
    // On a first start the saved values are empty; the restore calls then refuse them and the
    // sizes set above stay.
    restoreGeometry(settings.value(GeometryKey).toByteArray());
    restoreState(settings.value(StateKey).toByteArray());
    Splitter_->restoreState(settings.value(SplitterKey).toByteArray());
    // A saved number beyond the list is brought back into it: with seven pages, 9 becomes 6.
    // Without a saved number the album page is shown.
    Navigation_->setCurrentRow(std::clamp(settings.value(PageKey, static_cast<int>(AlbumPage)).toInt(), 0,
                                          Navigation_->count() - 1));
    // Runs after the restore, so that it works on the saved geometry, which may come from a larger
    // screen.
    FitIntoScreen(*this);
    statusBar()->showMessage(QStringLiteral("Bereit"));
    // No signal has arrived yet, so the undo entries and the album actions get their first state
    // here.
    UpdateActions();
}

TCollectorWindow::~TCollectorWindow() = default;

void TCollectorWindow::ShowStatus(const QString& text)
{
    // The message goes away after eight seconds, so an old report is not taken for the present
    // state.
    statusBar()->showMessage(text, 8000);
}

void TCollectorWindow::StepRetold(const QString& text)
{
    // The packet line's "Neu …" may describe a packet that is no more.
    Bar_->ForgetLastPacket();
    ShowStatus(text);
}

// Runs a handler and shows what it throws in a box. Qt does not support exceptions that leave a
// slot and pass through its event loop, so handlers that call the collection are wrapped in this.
// The second catch covers types not derived from std::exception, which carry no text to show.
template <typename Handler>
void TCollectorWindow::Guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError(QStringLiteral("Unbekannter Fehler"));
    }
}

void TCollectorWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction* open = file->addAction(QStringLiteral("Sammlung ö&ffnen …"), this, &TCollectorWindow::AskForDatabase);
    open->setShortcut(QKeySequence::Open);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    // What undo and redo take next is read anew before the menu shows:
    // another process may have recorded steps meanwhile.
    connect(edit, &QMenu::aboutToShow, this, [this] { Guarded([this] { Collection_->Refresh(); }); });
    Undo_ = edit->addAction(QStringLiteral("&Rückgängig"), this, [this] {
        Guarded([this] {
            // Undo runs while the argument is worked out, before StepRetold is entered. When it
            // throws, the packet line is therefore kept and only the error is shown.
            StepRetold(QString::fromStdString(ReversalDone(TReversal::Undo, Collection_->Undo().toStdString())));
        });
    });
    // The shortcut works without the menu being opened, so the refresh on aboutToShow does not
    // cover it; the collection's Undo and Redo refresh by themselves.
    Undo_->setShortcut(QKeySequence::Undo);
    Redo_ = edit->addAction(QStringLiteral("&Wiederholen"), this, [this] {
        Guarded([this] {
            StepRetold(QString::fromStdString(ReversalDone(TReversal::Redo, Collection_->Redo().toStdString())));
        });
    });
    Redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    QAction* packet = edit->addAction(QStringLiteral("&Tüte eingeben"), this, [this] {
        Bar_->PacketField->setFocus();
        // With the old text selected, the next packet typed replaces it.
        Bar_->PacketField->selectAll();
    });
    packet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    QAction* find = edit->addAction(QStringLiteral("Bild &suchen"), this, [this] {
        // The page has to be in front first: a field on a hidden page cannot take the keyboard
        // focus at once.
        ShowPage(AlbumPage);
        AlbumPage_->FindField->setFocus();
        AlbumPage_->FindField->selectAll();
    });
    find->setShortcut(QKeySequence::Find);

    QMenu* album = menuBar()->addMenu(QStringLiteral("&Album"));
    QAction* create = album->addAction(QStringLiteral("&Neues Album …"), this, &TCollectorWindow::NewAlbum);
    create->setShortcut(QKeySequence::New);
    QAction* rename = album->addAction(QStringLiteral("&Umbenennen …"), this, &TCollectorWindow::RenameAlbum);
    rename->setShortcut(QKeySequence(Qt::Key_F2));
    QAction* settings = album->addAction(QStringLiteral("&Einstellungen …"), this, &TCollectorWindow::EditSettings);
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QAction* remove = album->addAction(QStringLiteral("&Löschen …"), this, &TCollectorWindow::DeleteAlbum);
    // These three need a current album and are switched by UpdateActions. "Neues Album" is left
    // out, as it must work when there is none.
    AlbumActions_ = {rename, settings, remove};
    album->addSeparator();
    for (int page = 0; page < Navigation_->count(); ++page) {
        QAction* show = album->addAction(Navigation_->item(page)->text(), this,
                                         [this, page] { ShowPage(static_cast<TPage>(page)); });
        // The digit keys follow each other, so page 0 gets Ctrl+1 and page 6 gets Ctrl+7. This
        // holds for up to nine pages; a tenth would land on the key code after 9.
        show->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + page)));
    }

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    QAction* helpPage = help->addAction(QStringLiteral("&Hilfe"), this, &TCollectorWindow::ShowHelp);
    helpPage->setShortcut(QKeySequence::HelpContents);
    help->addAction(QStringLiteral("Ü&ber Sammelbilder – Planer"), this, &TCollectorWindow::ShowAbout);
}

void TCollectorWindow::UpdateActions()
{
    // SelectAlbum announces the new album before it works out these texts, so they can still be
    // those of the former one. When they differ, UndoStateChanged follows and runs this again.
    const QString undo = Collection_->UndoText();
    const QString redo = Collection_->RedoText();
    // The offer starts with the word that carries the menu's shortcut letter.
    Undo_->setText(QLatin1Char('&') + QString::fromStdString(ReversalOffer(TReversal::Undo, undo.toStdString())));
    Redo_->setText(QLatin1Char('&') + QString::fromStdString(ReversalOffer(TReversal::Redo, redo.toStdString())));
    // An empty text means that there is no step to take, so the entry is disabled.
    Undo_->setEnabled(!undo.isEmpty());
    Redo_->setEnabled(!redo.isEmpty());
    for (QAction* action : AlbumActions_)
        action->setEnabled(Collection_->HasAlbum());
}

void TCollectorWindow::OpenAtStart()
{
    // Read before opening: opening announces that no album is current yet.
    const QString last = QSettings().value(LastAlbumKey).toString();
    if (!OpenDatabase(TCollectionModel::DefaultDatabasePath()))
        return;
    Guarded([&] {
        // With the albums A and B, a saved B is selected again, while a saved C that no longer
        // exists gives A. An empty collection leaves no album current.
        const QStringList names = Collection_->AlbumNames();
        if (names.contains(last))
            Collection_->SelectAlbum(last);
        else if (!names.isEmpty())
            Collection_->SelectAlbum(names.front());
    });
}

// Returns true only when a collection was opened. On failure it offers another file through
// AskForDatabase, which calls back here, so the two take turns until a file opens or the user
// gives up. The collection open before stays in use meanwhile.
bool TCollectorWindow::OpenDatabase(const QString& path)
{
    try {
        Collection_->OpenDatabase(path);
        ShowStatus(QStringLiteral("Sammlung: %1").arg(path));
        return true;
    } catch (const std::exception& error) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Sammlung nicht geöffnet"),
                        QStringLiteral("Die Sammlung kann nicht geöffnet werden:\n%1\n\n"
                                       "Die Planung geht auch ohne Sammlung.")
                            .arg(QString::fromUtf8(error.what())),
                        QMessageBox::NoButton, this);
        QPushButton* other = box.addButton(QStringLiteral("&Andere Datei wählen …"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("&Ohne Sammlung weiter"), QMessageBox::RejectRole);
        box.exec();
        // The file dialog comes up only after its button was pressed. The other button, or closing
        // the box, ends the attempt with false.
        return box.clickedButton() == other && AskForDatabase();
    }
}

bool TCollectorWindow::AskForDatabase()
{
    // A file that exists is opened, a new name makes a new collection: the
    // dialog says "Wählen", as neither "Öffnen" nor "Speichern" fits both.
    QFileDialog dialog(this, QStringLiteral("Sammlung öffnen oder anlegen"), QString(),
                       QStringLiteral("Sammlungen (*.db);;Alle Dateien (*)"));
    dialog.setObjectName(QStringLiteral("DatabaseDialog"));
    // The save mode accepts a name that does not exist yet, which is how a new collection is made.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A chosen file is opened and not replaced, so a question about overwriting would be
    // misleading.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Qt's own dialog shows the button text set below; a native one need not.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Wählen"));
    if (Collection_->HasStore())
        dialog.selectFile(Collection_->DatabasePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return OpenDatabase(dialog.selectedFiles().first());
}

void TCollectorWindow::ShowPage(TPage page)
{
    // Sets only the row; the connection to Pages_ then brings the page to the front, so list and
    // stack stay together.
    Navigation_->setCurrentRow(static_cast<int>(page));
}

TCollectorWindow::TPage TCollectorWindow::CurrentPage() const
{
    // The stack's index can be cast because the pages were added in the order of TPage.
    return static_cast<TPage>(Pages_->currentIndex());
}

void TCollectorWindow::NewAlbum()
{
    // Without a collection the album would have nowhere to go: offer a
    // file first instead of a dialog that cannot succeed.
    if (!Collection_->HasStore()) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Neues Album"),
                        QStringLiteral("Es ist keine Sammlung geöffnet. Ein Album braucht eine Sammlung, "
                                       "in der es gespeichert wird."),
                        QMessageBox::NoButton, this);
        QPushButton* choose = box.addButton(QStringLiteral("Sammlung &wählen oder anlegen …"), QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        box.exec();
        // Goes on only when a collection is really open: a cancelled box, a cancelled file dialog
        // and a file that cannot be opened all end here.
        if (box.clickedButton() != choose || !AskForDatabase())
            return;
    }
    TAlbumDialog dialog(this);
    // The same dialog object is shown again after an error, so a refused name can be corrected
    // without entering the rest anew. Leaving it by Cancel ends the loop without an album.
    while (dialog.exec() == QDialog::Accepted) {
        try {
            Collection_->CreateAlbum(dialog.Name(), *dialog.Layout(), dialog.Settings());
            ShowPage(AlbumPage);
            return;
        } catch (const std::exception& error) {
            ShowError(QString::fromUtf8(error.what()));
        }
    }
}

void TCollectorWindow::RenameAlbum()
{
    if (!Collection_->HasAlbum())
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Album umbenennen"), QStringLiteral("Neuer &Name:"),
                                               QLineEdit::Normal, Collection_->AlbumName(), &ok);
    // An unchanged name is no error and writes nothing; ok is false when the dialog was cancelled.
    if (ok && name != Collection_->AlbumName())
        Guarded([&] { Collection_->RenameAlbum(name); });
}

void TCollectorWindow::DeleteAlbum()
{
    if (!Collection_->HasAlbum())
        return;
    // "No" is the default button, as deleting takes the album's recorded packets and swaps with
    // it.
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Album löschen"),
        QStringLiteral("Das Album „%1“ mit allen Tüten und Tauschen wirklich löschen?").arg(Collection_->AlbumName()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    Guarded([this] {
        Collection_->DeleteAlbum();
        // Read after the deletion, so the deleted name is no longer in it. With other albums left
        // the first becomes current; otherwise none is.
        const QStringList names = Collection_->AlbumNames();
        if (!names.isEmpty())
            Collection_->SelectAlbum(names.front());
    });
}

void TCollectorWindow::EditSettings()
{
    if (!Collection_->HasAlbum())
        return;
    TAlbumDialog dialog(Collection_->Album(), this);
    while (dialog.exec() == QDialog::Accepted) {
        try {
            std::optional<TAlbumLayout> layout = dialog.Layout();
            // A layout with the same text is dropped, so that changing only a price is passed on
            // as a change of settings without a new layout. Asked on each round, since a refused
            // dialog may come back with other entries.
            if (layout && layout->Text() == Collection_->Album().Layout.Text())
                layout.reset();
            Collection_->ChangeSettings(dialog.Settings(), layout);
            return;
        } catch (const std::exception& error) {
            ShowError(QString::fromUtf8(error.what()));
        }
    }
}

void TCollectorWindow::ShowHelp()
{
    // On the planning page F1 explains the planning.
    if (CurrentPage() == PlanningPage) {
        ShowPlannerHelp(*Planning_);
        return;
    }
    QTextBrowser* browser = OpenHelpWindow(*this, QStringLiteral("CollectionHelp"),
                                           QStringLiteral("Hilfe – Sammelbilder – Planer"), HelpHtml(), QSize(640, 640));
    browser->setAccessibleName(QStringLiteral("Hilfe"));
}

void TCollectorWindow::ShowAbout()
{
    QMessageBox::about(this, QStringLiteral("Über Sammelbilder – Planer"), AboutHtml());
}

void TCollectorWindow::ShowError(const QString& message)
{
    // A modal box, unlike ShowStatus: an action the user asked for has failed, and the message
    // must not vanish by itself.
    QMessageBox::warning(this, QStringLiteral("Sammelbilder – Planer"), message);
}

// Saves the window under the keys the constructor reads. Nothing of the collection has to be
// written here, since each step went to the store when it was made, and so the close is accepted
// without a question.
void TCollectorWindow::closeEvent(QCloseEvent* event)
{
    QSettings settings;
    settings.setValue(GeometryKey, saveGeometry());
    settings.setValue(StateKey, saveState());
    settings.setValue(SplitterKey, Splitter_->saveState());
    // The stack's index equals the row in Navigation_, which is what the constructor sets from
    // this value.
    settings.setValue(PageKey, Pages_->currentIndex());
    event->accept();
}
