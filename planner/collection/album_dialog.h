// TAlbumDialog: a new album, or the settings of one: its name, its layout
// text with a live preview (how many pictures, which sections) and the
// reason at the field when the text cannot be read, the packet size, the
// prices, the order cap and the budget.
//
// OK is enabled only when everything can be used; `Layout()` and
// `Settings()` then hold what was typed.
#pragma once

#include "core/store/album_store.h"
#include "ui_album_dialog.h"

#include <QDialog>

#include <optional>

class TAlbumDialog : public QDialog, public Ui::TAlbumDialog {
    Q_OBJECT

public:
    // A dialog for a new album.
    explicit TAlbumDialog(QWidget* parent = nullptr);
    // The settings of `album`; its layout can change only its factors once
    // something was recorded (the store says so when it refuses).
    TAlbumDialog(const TAlbum& album, QWidget* parent);

    QString Name() const;
    const std::optional<TAlbumLayout>& Layout() const { return Layout_; }
    const TAlbumSettings& Settings() const { return Settings_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Check();
    // Grows the dialog to the height its wrapped texts need at its width.
    void FitHeight();
    void Connect();

    std::optional<TAlbumLayout> Layout_;
    TAlbumSettings Settings_;
};
