/*
 * Puts picture codes and history steps into short German texts; StepText chooses the wording by
 * the step's kind and leaves lists of codes to CodesText.
 */
#include "planner/collection/step_text.h"

#include <QStringList>

QString CodesText(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures, int most)
{
    QStringList codes;
    for (const std::int32_t picture : pictures) {
        // A limit of 0 means no limit. With a limit of 8, nine pictures give eight codes and "…",
        // while exactly eight give no "…", because the check runs only when a further picture
        // follows.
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
    // Reached only if Kind holds none of the values above; the text is then empty.
    return {};
}
