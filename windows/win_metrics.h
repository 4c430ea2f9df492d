// Sizes in the dots per inch of a window: the form is designed at 96 dpi
// and every length is scaled from there; the font is the system's message
// font at that resolution.
#pragma once

#include "core/windows_api.h"

int ScaledToDpi(int pixels, UINT dpi);

// A new font, the caller's to delete.
HFONT MessageFontFor(UINT dpi);
