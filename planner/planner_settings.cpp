/*
 * Writes the planner's form into QSettings and reads it back, all under one group. Both directions
 * walk the same lists of fields and radio buttons, and these are known by their object names, so
 * renaming one in the form loses what was saved for it. The rows of the rare pictures are
 * flattened into a single list of strings, two for each row. The planner window restores near the
 * end of its constructor and saves in its destructor.
 */
#include "planner/planner_settings.h"

#include "planner/planner_window.h"

#include <QSettings>

namespace {

const QString Group = QStringLiteral("Planung");
const QString RareKey = QStringLiteral("Seltene");
const QString OrderKey = QStringLiteral("Nachbestellen");
const QString TabKey = QStringLiteral("Diagramm");
const QString GeometryKey = QStringLiteral("Geometrie");

// The fields saved, under their object names.
QList<QLineEdit*> Fields(const TPlannerWindow& window)
{
    return {window.AlbumField,      window.PacketField,   window.OwnedField,
            window.FriendsField,    window.PacketPriceField, window.OrderPriceField,
            window.OrderFeeField,   window.BudgetField,   window.StopField,
            window.CapField,        window.RunsField,     window.SeedField};
}

QList<QRadioButton*> OrderChoices(const TPlannerWindow& window)
{
    return {window.OrderNever, window.OrderAtMissing, window.OrderCheapest};
}

// A cell that has no item reads as empty, so that each row still adds two strings to the saved
// list.
QString CellText(const QTableWidget& table, int row, int column)
{
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text() : QString();
}

} // namespace

void SavePlannerSettings(const TPlannerWindow& window)
{
    QSettings settings;
    settings.beginGroup(Group);
    for (const QLineEdit* field : Fields(window))
        settings.setValue(field->objectName(), field->text());
    QStringList rare;
    for (int row = 0; row < window.RareTable->rowCount(); ++row)
        rare << CellText(*window.RareTable, row, 0) << CellText(*window.RareTable, row, 1);
    settings.setValue(RareKey, rare);
    for (const QRadioButton* choice : OrderChoices(window)) {
        if (choice->isChecked())
            settings.setValue(OrderKey, choice->objectName());
    }
    settings.setValue(TabKey, window.ChartTabs->currentIndex());
    // A planner inside another window writes no geometry, and what an earlier window of its own
    // saved stays.
    if (window.isWindow())
        settings.setValue(GeometryKey, window.saveGeometry());
}

void RestorePlannerSettings(TPlannerWindow& window)
{
    QSettings settings;
    settings.beginGroup(Group);
    for (QLineEdit* field : Fields(window)) {
        const QVariant text = settings.value(field->objectName());
        if (text.isValid())
            field->setText(text.toString());
    }
    // A saved list replaces the form's own rows, even when it is empty.
    if (settings.contains(RareKey)) {
        const QStringList rare = settings.value(RareKey).toStringList();
        window.RareTable->setRowCount(0);
        // Strings are taken in pairs: of five, 0 and 1 make a row, 2 and 3 the next, and the odd
        // one left over is dropped.
        for (qsizetype cell = 0; cell + 1 < rare.size(); cell += 2)
            window.AddRareRow(rare[cell], rare[cell + 1]);
    }
    const QString order = settings.value(OrderKey).toString();
    for (QRadioButton* choice : OrderChoices(window)) {
        if (choice->objectName() == order)
            choice->setChecked(true);
    }
    const int tab = settings.value(TabKey, -1).toInt();
    if (tab >= 0 && tab < window.ChartTabs->count())
        window.ChartTabs->setCurrentIndex(tab);
    if (window.isWindow() && settings.contains(GeometryKey))
        window.restoreGeometry(settings.value(GeometryKey).toByteArray());
}
