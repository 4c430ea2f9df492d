// TMeetPage: a swap meet around the current album. Participants are the
// current album (always first), other albums of the database with the same
// pictures, and pasted lists or list files of other collectors. Fair mode
// (everyone gives as many as they get, in rings) or family mode (one pile);
// the arrangement runs on a worker thread and shows the rings and what
// each participant gives and gets. "Eintragen" records the swaps of every
// participant that is an album of the database, each as one swap step, the
// whole meet in one transaction (refused whole when an album changed since).
#pragma once

#include "core/swapmeet/swap_meet.h"
#include "ui_meet_page.h"

#include <QFutureWatcher>
#include <QWidget>

#include <optional>

class TCollectionModel;

class TMeetPage : public QWidget, public Ui::TMeetPage {
    Q_OBJECT

public:
    TMeetPage(TCollectionModel& collection, QWidget* parent = nullptr);

    // Adds an album of the database, or pasted lists under `name`; false
    // (with the reason in the status line) when it cannot be used.
    bool AddAlbum(const QString& album);
    bool AddPasted(const QString& name, const QString& text);
    void Compute();
    bool Busy() const { return Watcher_.isRunning(); }
    const std::optional<TSwapMeetResult>& Result() const { return Result_; }
    // The input of the last arrangement (participants in table order).
    const std::optional<TSwapMeetInput>& Input() const { return Input_; }
    // Records the swaps of the albums of the database that took part.
    bool Apply();

signals:
    void Message(const QString& text);
    void AnswerShown();

private:
    struct TGuest {
        TSwapMeetParticipant Participant;
        QString Album;  // the database's album, or empty for pasted lists
    };
    struct TAnswer {
        std::optional<TSwapMeetResult> Result;
        QString Error;
    };

    void Restart();
    void RefillTable();
    void AskAlbum();
    void AskPasted();
    void AskFile();
    void Show();

    TCollectionModel& Collection_;
    std::vector<TGuest> Guests_;  // beside the current album
    QFutureWatcher<TAnswer> Watcher_;
    std::optional<TSwapMeetInput> Input_;
    std::optional<TSwapMeetResult> Result_;
};
