#include "planner/number_fields.h"

#include "core/planning/german_number.h"
#include "planner/planner_entries.h"

#include <QLineEdit>
#include <QTimer>

QString ReadNumberShown(const QString& text, TNumberKind kind)
{
    const std::string typed = text.toStdString();
    if (kind == TNumberKind::Money) {
        const std::optional<double> value = ReadMoneyText(typed);
        return value ? QString::fromStdString(GermanNumberText(*value, 2)) : QString();
    }
    const TWholeReading reading = ReadGermanWhole(typed);
    return reading.Value ? QString::fromStdString(GermanWholeText(*reading.Value)) : QString();
}

void ShowReadNumberWhenLeft(QLineEdit& field, TNumberKind kind)
{
    QObject::connect(&field, &QLineEdit::editingFinished, &field, [&field, kind] {
        // Once control is back in the event loop: a window that is being
        // destroyed takes the focus from its field too, and must not see
        // that field's text change any more. The field's end drops the call.
        QTimer::singleShot(0, &field, [&field, kind] {
            const QString shown = ReadNumberShown(field.text(), kind);
            if (!shown.isEmpty() && shown != field.text())
                field.setText(shown);
        });
    });
}
