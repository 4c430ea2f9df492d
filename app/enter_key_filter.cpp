/*
 * Turns a matching press and release of Enter into one signal, keeping the control and key of the
 * last press between the two events.
 */
#include "app/enter_key_filter.h"

#include <QKeyEvent>

namespace {

bool IsEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

bool WithoutModifier(const QKeyEvent& key)
{
    return !(key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

bool TEnterKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!IsEnter(key))
        return QObject::eventFilter(watched, event);
    // Repeats are swallowed before the stored press is touched, so a repeated release cannot clear
    // it.
    if (key.isAutoRepeat())
        return true;

    if (type == QEvent::KeyPress) {
        PressedIn_ = WithoutModifier(key) ? watched : nullptr;
        PressedKey_ = key.key();
        return true;
    }
    const bool pressedHere = PressedIn_ == watched && PressedKey_ == key.key();
    // Cleared before the signal, since a slot may handle events and record a new press that must
    // survive.
    PressedIn_ = nullptr;
    if (pressedHere && WithoutModifier(key))
        emit Entered(watched);
    return true;
}
