#include "planner/collection/step_text.h"

#include <QStringList>

#include <map>

TUndoStacks UndoStacksOf(const std::vector<TStep>& history)
{
    std::map<std::int64_t, const TStep*> byId;
    TUndoStacks stacks;
    for (const TStep& step : history) {
        byId[step.Id] = &step;
        switch (step.Kind) {
        case TStepKind::Create:
        case TStepKind::Settings:
            break;
        case TStepKind::Undo:
            if (!stacks.Done.empty()) {
                TStep reversed = stacks.Done.back();
                stacks.Done.pop_back();
                stacks.Undone.push_back(std::move(reversed));
            }
            break;
        case TStepKind::Redo:
            if (!stacks.Undone.empty()) {
                stacks.Done.push_back(stacks.Undone.back());
                stacks.Undone.pop_back();
            }
            break;
        default:
            stacks.Done.push_back(step);
            stacks.Undone.clear();
            break;
        }
    }
    return stacks;
}

QString CodesText(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures, int most)
{
    QStringList codes;
    for (const std::int32_t picture : pictures) {
        if (most > 0 && codes.size() == most) {
            codes << QStringLiteral("…");
            break;
        }
        codes << QString::fromStdString(layout.Code(picture));
    }
    return codes.join(QStringLiteral(", "));
}

QString StepText(const TAlbumLayout& layout, const TStep& step)
{
    constexpr int Most = 8;
    switch (step.Kind) {
    case TStepKind::Packet:
        return QStringLiteral("Tüte: ") + CodesText(layout, step.Added, Most);
    case TStepKind::Add:
        return QStringLiteral("Bild bekommen: ") + CodesText(layout, step.Added, Most);
    case TStepKind::Give:
        return QStringLiteral("Bild weggegeben: ") + CodesText(layout, step.Removed, Most);
    case TStepKind::Swap:
        return QStringLiteral("Tausch: %1 bekommen, %2 gegeben").arg(step.Added.size()).arg(step.Removed.size());
    case TStepKind::Create:
        return QStringLiteral("Album angelegt");
    case TStepKind::Settings:
        return QString::fromStdString(step.Note);
    case TStepKind::Undo:
        return QStringLiteral("Rückgängig");
    case TStepKind::Redo:
        return QStringLiteral("Wiederholen");
    }
    return {};
}
