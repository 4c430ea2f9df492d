#include "app/message_box_presenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

TErrorChoice TMessageBoxPresenter::Present(const TErrorDialog& dialog)
{
    QMessageBox box(QMessageBox::Critical, dialog.Title, dialog.Text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton* const ok = box.addButton(dialog.OkButton, QMessageBox::AcceptRole);
    QPushButton* const abort = box.addButton(dialog.AbortButton, QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return box.clickedButton() == abort ? TErrorChoice::Abort : TErrorChoice::Ok;
}
