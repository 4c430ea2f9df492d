/*
 * Shows an error text in a modal dialog that is built in code and reports whether OK or Abort was
 * chosen. `ShowErrorBox` starts an empty dialog and hands it a data record on its own stack; on
 * WM_INITDIALOG `ErrorBoxProc` stores that record's address and calls `Layout`, which creates the
 * controls and sizes the window around the text. The font made there belongs to the dialog and is
 * deleted on WM_DESTROY.
 */
#include "windows/win_error_box.h"

#include "presentation/error_text.h"
#include "core/wide_text.h"
#include "windows/win_metrics.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// The strings are borrowed from the caller of `ShowErrorBox`; that works because the modal call
// does not return before the dialog is gone.
struct TErrorBoxData {
    const std::wstring* Title;
    const std::wstring* Text;
    HFONT Font = nullptr;
    HICON Icon = nullptr;
};

// A dialog template with no controls: they are made and laid out when the
// dialog starts, in its own dots per inch.
struct alignas(DWORD) TEmptyDialog {
    // The system reads the menu, class and title entries straight after the template, so these
    // members must stay adjacent and in this order. A zero in each means no menu, the standard
    // dialog class and an empty title.
    DLGTEMPLATE Template;
    WORD Menu = 0, Class = 0, Title = 0;
};

HWND MakeChild(HWND dialog, const wchar_t* windowClass, const std::wstring& text, DWORD style,
               int id, HFONT font)
{
    // Created with no size, because `Layout` moves each control once its place is known. For a
    // child window the menu parameter carries the control's id, which WM_COMMAND reports.
    const HWND child = CreateWindowExW(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                       0, 0, 0, 0, dialog,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void Layout(HWND dialog, TErrorBoxData& data)
{
    const UINT dpi = GetDpiForWindow(dialog);
    const auto s = [dpi](int pixels) { return ScaledToDpi(pixels, dpi); };
    // Made first, since the text is measured with it, and stored in `data` so that WM_DESTROY can
    // delete it.
    data.Font = MessageFontFor(dpi);
    const int iconSize = GetSystemMetricsForDpi(SM_CXICON, dpi);
    // The system's error icon at the size of this resolution; shared, so
    // never destroyed.
    data.Icon = static_cast<HICON>(
        LoadImageW(nullptr, IDI_ERROR, IMAGE_ICON, iconSize, iconSize, LR_SHARED));

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(GetWindow(dialog, GW_OWNER) ? GetWindow(dialog, GW_OWNER)
                                                                  : dialog,
                                      MONITOR_DEFAULTTONEAREST),
                    &monitor);
    const RECT work = monitor.rcWork;
    // Half the work area, but at least 200 scaled pixels: a work area 1920 wide allows 960.
    const int maxWidth = std::max(s(200), static_cast<int>(work.right - work.left) / 2);
    const int maxHeight = std::max(s(60), static_cast<int>(work.bottom - work.top) / 2);

    // The text's size as a multi-line edit control wraps it.
    const HDC dc = GetDC(dialog);
    const HGDIOBJ oldFont = SelectObject(dc, data.Font);
    // The wrapping width is at most 420 scaled pixels. DT_CALCRECT draws nothing; it shrinks or
    // grows this rectangle to the wrapped text.
    RECT textRect{0, 0, std::min(maxWidth, s(420)), 0};
    DrawTextW(dc, data.Text->c_str(), static_cast<int>(data.Text->size()), &textRect,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, oldFont);
    ReleaseDC(dialog, dc);

    const int scrollWidth = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
    const bool scrolls = textRect.bottom > maxHeight;
    // The scroll bar's width is added so that it does not take room from the measured lines. At 96
    // dpi, text of 400 by 700 with a height limit of 520 and a bar of 17 gives a control of 419 by
    // 522.
    const int textWidth = static_cast<int>(textRect.right) + (scrolls ? scrollWidth : 0) + s(2);
    const int textHeight = std::min(static_cast<int>(textRect.bottom), maxHeight) + s(2);

    const int margin = s(12), gap = s(12);
    const int buttonWidth = s(75), buttonHeight = s(23), buttonGap = s(7);
    // Short texts still leave room for both buttons: 2 * 75 + 7 = 157 at 96 dpi.
    const int contentWidth = std::max(iconSize + gap + textWidth, 2 * buttonWidth + buttonGap);
    const int contentHeight = std::max(iconSize, textHeight);
    const int clientWidth = margin + contentWidth + margin;
    // At 96 dpi, an icon of 32 beside lower text gives 12 + 32 + 12 + 23 + 12 = 91.
    const int clientHeight = margin + contentHeight + gap + buttonHeight + margin;

    const HWND icon = MakeChild(dialog, L"STATIC", L"", SS_ICON, ErrorBoxIconId, data.Font);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(data.Icon), 0);
    MoveWindow(icon, margin, margin, iconSize, iconSize, FALSE);

    const HWND text = MakeChild(dialog, L"EDIT", *data.Text,
                                ES_MULTILINE | ES_READONLY | (scrolls ? WS_VSCROLL : 0),
                                ErrorBoxTextId, data.Font);
    // Margins inside the control would narrow its lines, and the text would wrap differently from
    // what was measured.
    SendMessageW(text, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    MoveWindow(text, margin + iconSize + gap, margin, textWidth, textHeight, FALSE);

    const int buttonsTop = margin + contentHeight + gap;
    // Placed from the right edge: a client width of 300 at 96 dpi puts Abort at 213 and OK at 131.
    const int abortLeft = clientWidth - margin - buttonWidth;
    const int okLeft = abortLeft - buttonGap - buttonWidth;
    // OK is created before Abort, and the Tab key follows the order of creation.
    const HWND ok = MakeChild(dialog, L"BUTTON", Widen(ErrorOkButton),
                              BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, data.Font);
    MoveWindow(ok, okLeft, buttonsTop, buttonWidth, buttonHeight, FALSE);
    const HWND abort = MakeChild(dialog, L"BUTTON", Widen(ErrorAbortButton),
                                 BS_PUSHBUTTON | WS_TABSTOP, IDABORT, data.Font);
    MoveWindow(abort, abortLeft, buttonsTop, buttonWidth, buttonHeight, FALSE);
    SendMessageW(dialog, DM_SETDEFID, IDOK, 0);

    // Centred over the owner, inside the work area.
    RECT frame{0, 0, clientWidth, clientHeight};
    // Turns the client size into the window size for the dialog's real styles. The frame's left
    // and top become negative, so the size is taken as a difference.
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)),
                             FALSE, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)),
                             dpi);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT around = work;
    if (const HWND owner = GetWindow(dialog, GW_OWNER); owner != nullptr && IsWindowVisible(owner))
        GetWindowRect(owner, &around);
    int left = (around.left + around.right - width) / 2;
    int top = (around.top + around.bottom - height) / 2;
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A dialog 900 wide in a work area from 0 to 800 therefore starts at 0 and runs over
    // on the right.
    left = std::clamp(left, static_cast<int>(work.left),
                      std::max(static_cast<int>(work.left), static_cast<int>(work.right) - width));
    top = std::clamp(top, static_cast<int>(work.top),
                     std::max(static_cast<int>(work.top), static_cast<int>(work.bottom) - height));
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetFocus(ok);
}

INT_PTR CALLBACK ErrorBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto* data = reinterpret_cast<TErrorBoxData*>(lParam);
        // Stored before `Layout` creates the font, so WM_DESTROY can find it again.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, data->Title->c_str());
        Layout(dialog, *data);
        MessageBeep(MB_ICONHAND);
        return FALSE; // the focus is set
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL: // Escape and the close button
            // Closing the dialog counts as OK, so Abort has to be chosen explicitly.
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDABORT:
            EndDialog(dialog, IDABORT);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY: {
        auto* data = reinterpret_cast<TErrorBoxData*>(GetWindowLongPtrW(dialog, DWLP_USER));
        // The pointer is still null if the dialog is destroyed before WM_INITDIALOG stored it.
        if (data != nullptr) {
            DeleteObject(data->Font);
            data->Font = nullptr;
            data->Icon = nullptr;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

} // namespace

TErrorChoice ShowErrorBox(HWND owner, const std::wstring& title, const std::wstring& text)
{
    TEmptyDialog dialog{};
    dialog.Template.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.Template.cdit = 0;
    TErrorBoxData data{&title, &text};
    // A null or already destroyed owner is replaced by none, as an invalid one would make the call
    // fail.
    const INT_PTR choice =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.Template,
                                owner != nullptr && IsWindow(owner) ? owner : nullptr,
                                ErrorBoxProc, reinterpret_cast<LPARAM>(&data));
    // A dialog that could not be shown returns 0 or -1, which counts as OK, so the program goes
    // on.
    return choice == IDABORT ? TErrorChoice::Abort : TErrorChoice::Ok;
}
