// TFriendSwapPage: a swap with one friend. The friend's pasted lists
// (missing and doubles, in any of the formats collectors send) are read as
// they are typed; the page shows what each can give the other and the fair
// proposal, with the reply text to copy. "Tausch eintragen" records the
// proposal as one swap step once it took place (after asking). A list
// that a swap in effect was already read from is stale: the question then
// says so, and only a second "Ja" records a second swap from it.
#pragma once

#include "core/collection/friend_swap.h"
#include "ui_friend_swap_page.h"

#include <QWidget>

#include <optional>

class TCollectionModel;

class TFriendSwapPage : public QWidget, public Ui::TFriendSwapPage {
    Q_OBJECT

public:
    TFriendSwapPage(TCollectionModel& collection, QWidget* parent = nullptr);

    // The proposal for the text pasted, or nothing when it cannot be read.
    const std::optional<TSwapProposal>& Proposal() const { return Proposal_; }
    // Records the proposal without asking; a list applied before only with
    // `again` (else a message says so and nothing is recorded).
    bool Apply(bool again = false);
    // What "Tausch eintragen" does: asks, then records.
    void AskAndApply();

signals:
    void Message(const QString& text);

private:
    void Compare();
    void Load();

    TCollectionModel& Collection_;
    std::optional<TSwapProposal> Proposal_;
};
