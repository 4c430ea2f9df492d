/*
 * Notes the focused widget when a button's shortcut arrives and gives the focus back after the
 * click. The event filter fills Before_ and the clicked handler empties it, so a mouse click,
 * which brings no Shortcut event, moves no focus.
 */
#include "planner/focus_keeper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>

#include <utility>

namespace {

class TFocusKeeper : public QObject {
public:
    explicit TFocusKeeper(QAbstractButton& button) : QObject(&button)
    {
        button.installEventFilter(this);
        // Connected after the button's other handlers, so it runs last.
        connect(&button, &QAbstractButton::clicked, this, [this] {
            // The pointer turns null if a handler of the click has deleted the widget.
            const QPointer<QWidget> before = std::exchange(Before_, nullptr);
            if (before && before->isVisible() && before->isEnabled())
                before->setFocus(Qt::OtherFocusReason);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut && QApplication::focusWidget() != watched)
            Before_ = QApplication::focusWidget();
        // The filter only watches: the button must still get the event to be clicked.
        return false;
    }

private:
    QPointer<QWidget> Before_;
};

} // namespace

void KeepFocusOnMnemonic(QAbstractButton& button)
{
    new TFocusKeeper(button);
}
