/*
 * Runs one modal save dialog and returns its first selected path.
 */
#include "planner/save_file_dialog.h"

#include <QFileDialog>

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                        const QString& suffix, const QString& proposal)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(proposal);
    // An accepted dialog without a selection counts as cancelled, so first() never meets an empty
    // list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
