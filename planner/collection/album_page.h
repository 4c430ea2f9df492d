// TAlbumPage: every picture of the current album as a cell (missing,
// glued, or double with its spare count), grouped by section with each
// section's progress; a filter to the missing pictures or the doubles and
// a search for a code.
//
// A click (or Space, Enter, "+") on a cell adds a copy; Delete, "-" or the
// context menu gives one away: a double without a word, the last (glued)
// copy only after asking. The grid is a list view over
// TAlbumGridModel painted by TPictureCellDelegate, so an album of 10,000
// pictures costs no more widgets than one of ten.
#pragma once

#include "ui_album_page.h"

#include <QWidget>

#include <cstdint>

class TAlbumGridModel;
class TCollectionModel;

class TAlbumPage : public QWidget, public Ui::TAlbumPage {
    Q_OBJECT

public:
    TAlbumPage(TCollectionModel& collection, QWidget* parent = nullptr);

    TAlbumGridModel& GridModel() const { return *Model_; }
    // Selects the picture of `code` and scrolls to it; false when the
    // album has no such picture.
    bool FindCode(const QString& code);

signals:
    void Message(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddAt(const QModelIndex& index);
    void GiveAt(const QModelIndex& index);
    void ShowMenu(const QPoint& at);
    void UpdateSummary();

    TCollectionModel& Collection_;
    TAlbumGridModel* Model_ = nullptr;
};
