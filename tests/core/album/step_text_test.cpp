/*
 * Checks the German wording of an album's history steps and of the labels that offer or confirm
 * their undo. The steps are built by hand with picture indexes, which one layout turns into codes.
 * The second test needs neither step nor layout: it hands a finished step text straight to the
 * functions that put the undo or redo words before it.
 */
#include "core/album/step_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TStep Step(TStepKind kind, std::vector<std::int32_t> added, std::vector<std::int32_t> removed = {}, double cost = 0)
{
    TStep step;
    step.Kind = kind;
    step.Added = std::move(added);
    step.Removed = std::move(removed);
    step.Cost = cost;
    return step;
}

// `Most` is how many pictures of a list are written before an ellipsis cuts it; 0 writes the whole
// list.
struct TStepCase {
    TStep Step;
    std::size_t Most;
    const char* Text;
};

// Every kind of step in the words the history, the Edit menu and an undo's
// answer share; the codes as the layout writes them, money where the step
// spent some, lists cut where a menu must stay short.
TEST(StepText, WordsEveryKindOfStep)
{
    // Index 0 is 00, 1 to 29 are FWC 1 to 29, and 30 is ITA01. A packet of {0, 3, 30, 3} therefore
    // names FWC 3 twice: order and repeats are kept.
    const TAlbumLayout layout = TAlbumLayout::Parse("00, FWC 1-29, ITA01-ITA18");
    TStep order = Step(TStepKind::Add, {30}, {}, 2.5);
    order.Source = TSource::Order;
    TStep gift = Step(TStepKind::Add, {1, 2});
    gift.Source = TSource::Gift;
    TStep undo = Step(TStepKind::Undo, {}, {});
    undo.Target = 4;
    TStep redo = Step(TStepKind::Redo, {}, {});
    redo.Target = 12;
    TStep settings = Step(TStepKind::Settings, {});
    settings.Note = SettingsNote(TAlbumLayout::Parse("1-20 x0.5"));
    // The limit counts per list, and a list of exactly that length gets no ellipsis. With limit 2
    // the swap cuts its three received pictures but not the single one given.
    const std::vector<TStepCase> cases = {
        {Step(TStepKind::Create, {}), 0, "Album angelegt"},
        {Step(TStepKind::Packet, {0, 3, 30, 3}, {}, 1.2), 0, "Tüte: 00, FWC 3, ITA01, FWC 3 (1,20 €)"},
        {Step(TStepKind::Packet, {1, 2, 3, 4, 5}), 3, "Tüte: FWC 1, FWC 2, FWC 3, …"},
        {Step(TStepKind::Packet, {1, 2, 3}), 3, "Tüte: FWC 1, FWC 2, FWC 3"},
        {Step(TStepKind::Add, {5}), 0, "Bekommen (getauscht): FWC 5"},
        {order, 0, "Bekommen (bestellt): ITA01 (2,50 €)"},
        {gift, 1, "Bekommen (geschenkt): FWC 1, …"},
        {Step(TStepKind::Give, {}, {7, 8}), 0, "Weggegeben: FWC 7, FWC 8"},
        {Step(TStepKind::Swap, {1, 2, 3}, {9}), 2, "Getauscht: bekommen FWC 1, FWC 2, …; gegeben FWC 9"},
        {undo, 0, "Rückgängig: Schritt 4"},
        {redo, 0, "Wiederholt: Schritt 12"},
        {settings, 0, "Einstellungen geändert; Aufteilung: 1-20 x0.5"},
    };
    for (const TStepCase& c : cases)
        EXPECT_EQ(StepText(layout, c.Step, c.Most), c.Text);
    EXPECT_EQ(SettingsNote(std::nullopt), "Einstellungen geändert");
}

TEST(StepText, UndoAndRedoAreOfferedAndToldWithTheStep)
{
    const std::string packet = "Tüte: 12, 45, 230";
    EXPECT_EQ(ReversalOffer(TReversal::Undo, packet), "Rückgängig: Tüte: 12, 45, 230");
    EXPECT_EQ(ReversalOffer(TReversal::Redo, packet), "Wiederholen: Tüte: 12, 45, 230");
    // With no step text the colon goes too, leaving the bare word.
    EXPECT_EQ(ReversalOffer(TReversal::Undo, ""), "Rückgängig");
    EXPECT_EQ(ReversalOffer(TReversal::Redo, ""), "Wiederholen");
    EXPECT_EQ(ReversalDone(TReversal::Undo, packet), "Rückgängig gemacht: Tüte: 12, 45, 230");
    EXPECT_EQ(ReversalDone(TReversal::Redo, packet), "Wiederholt: Tüte: 12, 45, 230");
}

}  // namespace
