// The error dialog of the Windows program: a modal dialog owned by the main
// window with the error icon, the title, the text and the buttons "&OK"
// (the default) and "Abort".
//
// Enter, Escape and the title bar's close button choose OK; only a click on
// Abort (or Space on it) chooses Abort. The text wraps at word boundaries,
// or anywhere inside a word longer than a line, takes at most half the
// screen's width and height and scrolls past that, so that any text stays
// readable with the buttons on the screen. It is laid out in the dialog's
// own dots per inch.
#pragma once

#include "windows/win_application.h"

#include <string>

// The control ids of the dialog's text; its buttons are IDOK and IDABORT.
inline constexpr int ErrorBoxTextId = 100;
inline constexpr int ErrorBoxIconId = 101;

TErrorChoice ShowErrorBox(HWND owner, const std::wstring& title, const std::wstring& text);
