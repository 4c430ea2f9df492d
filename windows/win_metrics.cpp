/*
 * Scales lengths by MulDiv, which rounds to the nearest (25 at 120 dpi gives 31), and makes the
 * message font, or Segoe UI if the system's metrics cannot be read.
 */
#include "windows/win_metrics.h"

int ScaledToDpi(int pixels, UINT dpi)
{
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

HFONT MessageFontFor(UINT dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        LOGFONTW font{};
        // A negative height sets the character height without internal leading, here -18 at 144
        // dpi.
        font.lfHeight = -ScaledToDpi(12, dpi);
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(font.lfFaceName, L"Segoe UI", LF_FACESIZE);
        return CreateFontIndirectW(&font);
    }
    return CreateFontIndirectW(&metrics.lfMessageFont);
}
