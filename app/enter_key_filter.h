// TEnterKeyFilter: the Enter key as the window's default key, judged on
// release.
//
// Installed on the fields and the buttons, it takes every Return and Enter
// key event from them, so neither a field's returnPressed nor a button's own
// Enter handling runs. It emits `Entered(control)` once for a key that was
// pressed and then released in that control with none of Shift, Ctrl or Alt
// held at either moment. The presses and releases that a held key repeats
// count for nothing: holding Enter gives one command, at the release, and a
// press in one control released in another gives none.
#pragma once

#include <QObject>
#include <QPointer>

class TEnterKeyFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void Entered(QObject* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the key went down without a modifier; empty once it is judged.
    QPointer<QObject> PressedIn_;
    int PressedKey_ = 0;
};
