// TDigitsOnlyFilter: lets only the digits 0 to 9 be typed into a field.
//
// Installed as an event filter on line edits, it drops every key press that
// would type anything but a digit (letters, blanks, signs, dots, also a
// character made with AltGr, which Windows reports as Ctrl+Alt). Keys that
// type nothing, such as Backspace, the arrows, Enter and Tab, and shortcuts
// held with Ctrl or Meta, such as Ctrl+V, pass. Text that an input method
// composes, as with dead keys ("^" then "a") or a compose sequence, keeps
// only its digits, both while it is composed and when it is committed.
// Pasted or dropped text is not filtered: the field may hold any text, and
// the Compute command judges it when it reads the field.
#pragma once

#include <QObject>

class TDigitsOnlyFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
