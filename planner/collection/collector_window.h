// TCollectorWindow: "Sammelbilder – Planer", the collector's whole program
// in one main window.
//
// The window only switches pages and wires the menus: the packet bar
// stays above every page; the pages (planning, album, lists, swap, swap
// meet, forecast, rarity) stand side by side in a stack chosen from the
// list on the left (or Ctrl+1 … Ctrl+7) and reach the core through one
// TCollectionModel. Menus: Datei (open another database, quit),
// Bearbeiten (undo and redo with the step's text, enter a packet, find),
// Album (new, rename, delete, settings, pages), Hilfe (help, about; on the
// planning page F1 opens the planner's own help). A page larger than the
// window scrolls.
//
// Its size and splitter are kept in QSettings, with the last album used,
// which opens again at the next start. A database that cannot be opened is
// explained in a dialog that offers another file; without one, the
// planning page still works.
#pragma once

#include <QMainWindow>

class QAction;
class QListWidget;
class QSplitter;
class QStackedWidget;
class TAlbumPage;
class TCollectionModel;
class TForecastPage;
class TFriendSwapPage;
class TListsPage;
class TMeetPage;
class TPacketBar;
class TPlannerWindow;
class TRarityPage;

class TCollectorWindow : public QMainWindow {
    Q_OBJECT

public:
    enum TPage { PlanningPage, AlbumPage, ListsPage, SwapPage, MeetPage, ForecastPage, RarityPage };

    explicit TCollectorWindow(QWidget* parent = nullptr);
    ~TCollectorWindow() override;

    // Opens the database (SAMMELBILDER_DB or the default file) and the
    // album used last; a file that cannot be opened is explained in a
    // dialog offering another one.
    void OpenAtStart();
    // Opens `path`; false (and the dialog) when it cannot be used.
    bool OpenDatabase(const QString& path);

    void ShowPage(TPage page);
    TPage CurrentPage() const;

    TCollectionModel& Collection() const { return *Collection_; }
    TPacketBar& PacketBar() const { return *Bar_; }
    TPlannerWindow& Planning() const { return *Planning_; }
    TAlbumPage& Album() const { return *AlbumPage_; }
    TListsPage& Lists() const { return *Lists_; }
    TFriendSwapPage& Swap() const { return *Swap_; }
    TMeetPage& Meet() const { return *Meet_; }
    TForecastPage& Forecast() const { return *Forecast_; }
    TRarityPage& Rarity() const { return *Rarity_; }
    QAction& UndoAction() const { return *Undo_; }
    QAction& RedoAction() const { return *Redo_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void UpdateActions();
    void NewAlbum();
    void RenameAlbum();
    void DeleteAlbum();
    void EditSettings();
    // Asks for another file and opens it; false when none was opened.
    bool AskForDatabase();
    void ShowHelp();
    void ShowAbout();
    void ShowError(const QString& message);
    void ShowStatus(const QString& text);
    // After an undo or redo: says what was reversed.
    void StepRetold(const QString& text);
    template <typename Handler>
    void Guarded(Handler&& handler);

    TCollectionModel* Collection_ = nullptr;
    TPacketBar* Bar_ = nullptr;
    QSplitter* Splitter_ = nullptr;
    QListWidget* Navigation_ = nullptr;
    QStackedWidget* Pages_ = nullptr;
    TPlannerWindow* Planning_ = nullptr;
    TAlbumPage* AlbumPage_ = nullptr;
    TListsPage* Lists_ = nullptr;
    TFriendSwapPage* Swap_ = nullptr;
    TMeetPage* Meet_ = nullptr;
    TForecastPage* Forecast_ = nullptr;
    TRarityPage* Rarity_ = nullptr;
    QAction* Undo_ = nullptr;
    QAction* Redo_ = nullptr;
    QList<QAction*> AlbumActions_;
};
