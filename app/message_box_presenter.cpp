/*
 * Shows the dialog in a box and blocks until the user has answered.
 */
#include "app/message_box_presenter.h"

#include "app/error_box.h"

#include <QApplication>

TErrorChoice TMessageBoxPresenter::Present(const TErrorDialog& dialog)
{
    TErrorBox box(dialog, QApplication::activeWindow());
    box.exec();
    return box.Choice();
}
