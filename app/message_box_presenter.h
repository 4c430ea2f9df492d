// TMessageBoxPresenter: the error dialog as a modal TErrorBox.
//
// The box is modal for the whole application and placed over the active
// window, on the screen.
#pragma once

#include "app/error_dialog.h"

class TMessageBoxPresenter : public TErrorPresenter {
public:
    TErrorChoice Present(const TErrorDialog& dialog) override;
};
