#include "app/digits_only_filter.h"

#include <QKeyEvent>

namespace {

bool TypesNonDigit(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    for (const QChar ch : key.text()) {
        if (ch.isPrint() && !(ch >= u'0' && ch <= u'9'))
            return true;
    }
    return false;
}

} // namespace

bool TDigitsOnlyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && TypesNonDigit(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}
