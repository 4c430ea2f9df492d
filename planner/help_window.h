// OpenHelpWindow: a help text in a window of its own.
//
// The window belongs to `owner`'s window (it closes with it and stays in
// front of it), opens centred over it and wholly on its screen, no larger
// than the screen leaves room for, and closes with Escape as well as with
// its frame's button. A help of the same `name` that is open already is
// brought to the front instead of opening a second one.
#pragma once

#include <QSize>
#include <QString>

class QTextBrowser;
class QWidget;

QTextBrowser* OpenHelpWindow(QWidget& owner, const QString& name, const QString& title, const QString& html,
                             QSize preferred);
