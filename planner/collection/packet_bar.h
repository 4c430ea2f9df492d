// TPacketBar: the line that is always at hand above the pages: the album
// chosen, and the entry of a packet just opened.
//
// Enter (or "Eintragen") reads the codes typed (`12 45 230 7 88 301 5`,
// `MEX1 fwc12`, ranges and counts as the collection's reader knows them)
// and records them as one packet. Afterwards the field is empty and a
// short line says what was new and what was a double. A code that cannot
// be used (a label without its number too) marks the field red with the
// reason below it, keeps the text for correcting, and nothing is recorded.
// Fewer codes than a packet holds are recorded only after asking (a torn
// packet, or a code forgotten).
#pragma once

#include "ui_packet_bar.h"

#include <QWidget>

class TCollectionModel;

class TPacketBar : public QWidget, public Ui::TPacketBar {
    Q_OBJECT

public:
    TPacketBar(TCollectionModel& collection, QWidget* parent = nullptr);

    // Records the packet typed; false (with the field marked) when refused.
    bool RecordTyped();
    // Hides the line about the last packet (it was undone, or redone).
    void ForgetLastPacket();

signals:
    // A short message for the status line.
    void Message(const QString& text);

protected:
    // Lets Ctrl+Z and Ctrl+Y reach the window's undo and redo while the
    // line is empty (with text, they undo the typing).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowProblem(const QString& problem);
    void ClearProblem();
    void RefillAlbums();
    void AlbumChosen(int index);

    TCollectionModel& Collection_;
    bool Filling_ = false;
};
