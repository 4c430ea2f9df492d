/*
 * Judges key presses by the text they carry and replaces input method events by copies without the
 * non-digits. A replacement is sent to the same field and so meets this filter again; it then
 * holds digits only, DigitsOnly returns nullptr, and the event goes through.
 */
#include "app/digits_only_filter.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <memory>

namespace {

bool IsDigit(QChar ch)
{
    // A plain range check, because QChar::isDigit would also accept the decimal digits of other
    // scripts.
    return ch >= u'0' && ch <= u'9';
}

bool IsShortcut(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const bool altGr = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    // A shortcut's text is not judged, but Ctrl together with Alt counts as typing, so an "@" made
    // with AltGr is still dropped.
    return (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !altGr;
}

bool TypesNonDigit(const QKeyEvent& key)
{
    if (IsShortcut(key))
        return false;
    for (const QChar ch : key.text()) {
        // Backspace and Enter carry control characters as text; these are not printable and pass.
        // A blank is printable and is dropped.
        if (ch.isPrint() && !IsDigit(ch))
            return true;
    }
    return false;
}

QString DigitsOf(const QString& text)
{
    QString digits;
    for (const QChar ch : text) {
        if (IsDigit(ch))
            digits += ch;
    }
    return digits;
}

// The same input method event with the non-digits taken out; nullptr when
// there are none. Formatting of a composed text that loses characters no
// longer fits it and is dropped; the cursor stays at the composed text's end.
std::unique_ptr<QInputMethodEvent> DigitsOnly(const QInputMethodEvent& event)
{
    const QString preedit = DigitsOf(event.preeditString());
    const QString commit = DigitsOf(event.commitString());
    if (preedit == event.preeditString() && commit == event.commitString())
        return nullptr;
    QList<QInputMethodEvent::Attribute> attributes;
    if (preedit == event.preeditString()) {
        attributes = event.attributes();
    } else {
        // For a composed "1a2" the text becomes "12" and the cursor goes to position 2; the length
        // 1 keeps it visible.
        attributes.append({QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1});
    }
    auto filtered = std::make_unique<QInputMethodEvent>(preedit, attributes);
    filtered->setCommitString(commit, event.replacementStart(), event.replacementLength());
    return filtered;
}

} // namespace

bool TDigitsOnlyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && TypesNonDigit(*static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::InputMethod) {
        if (const auto filtered = DigitsOnly(*static_cast<QInputMethodEvent*>(event))) {
            // sendEvent returns only after delivery, so the copy may die with this scope;
            // returning true then holds back the original.
            QCoreApplication::sendEvent(watched, filtered.get());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
