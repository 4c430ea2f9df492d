// TMessageBoxPresenter: the error dialog as a modal QMessageBox.
//
// The box shows the error icon, the dialog's title and text as plain text,
// and its two buttons. OK is the default button and also the escape button,
// so Enter, Escape and the close button all choose OK; only a click on (or
// the access key of) Abort chooses Abort. The box is modal for the whole
// application and centred on the active window.
#pragma once

#include "app/error_dialog.h"

class TMessageBoxPresenter : public TErrorPresenter {
public:
    TErrorChoice Present(const TErrorDialog& dialog) override;
};
