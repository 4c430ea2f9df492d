// AskSaveFileName: the planner's question for the name of a file to write.
//
// Qt's own save dialog (not the platform's, so that it looks and speaks the
// same everywhere and tests can drive it), proposing `proposal` and adding
// `suffix` when the user types a name without one. The path chosen, or an
// empty string when the dialog is cancelled.
#pragma once

#include <QString>

class QWidget;

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                        const QString& suffix, const QString& proposal);
