// TWinForm: the program's one window on Windows, built from the system's
// own controls.
//
// The form is designed at 96 dpi: a client area of 540 × 538 with, at the
// top, a group box 168 high holding the group "Eingaben" (241 wide: the
// labels "Bilder pro Album", "Bilder pro Tüte" and "Simulationen", the
// fields `BilderproAlbum` "980", `BilderproTuete` "7" and `Simulationen`
// "10000", right-aligned and taking only digits when typed, and the buttons
// "Berechnen" and "Schließen") and the memo `erg` ("erg", in the system's
// menu colour) beside it; the chart `Chart1` below takes the rest. Every
// length is scaled to the dpi of the monitor the window is on, and again
// when it moves to another. On resizing, the top keeps its height, the
// group its width, and the memo and chart take the rest. Tab runs through
// the three fields, the two buttons and the memo. The title is "Form1".
//
// Commands, each behind the application's event boundary (`RunCommand`):
// - Compute, `Button1Click`: a click on "Berechnen", or Enter in one of the
//   fields or on "Berechnen". Clears the memo, reads the three fields in
//   order (stopping at the first that is not a number), runs the
//   simulation, writes the report and shows the distribution. Its state
//   lives in the call, so a second computation started from a progress
//   step runs completely inside the first, whose report and chart remain.
// - Close, `Button2Click`: a click on "Schließen", Enter on "Schließen", or
//   the title bar's close button: tells the application to end.
//
// Enter counts when it is released with none of Shift, Ctrl or Alt held,
// in the control where it went down; the repeats of a held key count for
// nothing. Enter in the memo starts a new line; Escape does nothing. During
// a computation the window reacts only after every 1000th run: the title
// shows "Durchlauf Nr. <run>" and every waiting message is handled.
#pragma once

#include "core/windows_api.h"
#include "windows/win_application.h"
#include "windows/win_chart.h"

#include <cstdint>
#include <string>

class TWinForm : public TMessageFilter {
public:
    static constexpr const wchar_t* ClassName = L"TForm1";

    // Creates the window, hidden, at the designed place and size.
    explicit TWinForm(TWinApplication& application);
    ~TWinForm() override;
    TWinForm(const TWinForm&) = delete;
    TWinForm& operator=(const TWinForm&) = delete;

    void Show(int showCommand);

    void Button1Click(HWND Sender);
    void Button2Click(HWND Sender);

    HWND Handle() const { return Window_; }
    HWND BilderproAlbum() const { return BilderproAlbum_; }
    HWND BilderproTuete() const { return BilderproTuete_; }
    HWND Button1() const { return Button1_; }
    HWND Button2() const { return Button2_; }
    HWND Chart1() const { return Chart1_; }
    HWND GroupBox1() const { return GroupBox1_; }
    HWND GroupBox2() const { return GroupBox2_; }
    HWND Label1() const { return Label1_; }
    HWND Label2() const { return Label2_; }
    HWND Label3() const { return Label3_; }
    HWND erg() const { return erg_; }
    HWND Simulationen() const { return Simulationen_; }
    // The chart object behind `Chart1`; nullptr once the window is gone.
    TWinChart* Chart() const { return TWinChart::Of(Chart1_); }
    UINT Dpi() const { return Dpi_; }

    bool PreTranslate(MSG& message) override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    void ApplyDpi(UINT dpi);
    void LayOut();
    void ProgressStep(std::int32_t runNumber);

    TWinApplication& Application_;
    HWND Window_ = nullptr;
    HWND BilderproAlbum_ = nullptr, BilderproTuete_ = nullptr, Button1_ = nullptr,
         Button2_ = nullptr, Chart1_ = nullptr, GroupBox1_ = nullptr, GroupBox2_ = nullptr,
         Label1_ = nullptr, Label2_ = nullptr, Label3_ = nullptr, erg_ = nullptr,
         Simulationen_ = nullptr;
    HFONT Font_ = nullptr;
    UINT Dpi_ = USER_DEFAULT_SCREEN_DPI;
    // Where Enter went down without a modifier; null once it is judged.
    HWND EnterPressedIn_ = nullptr;
    // The control that had the focus when the window was last deactivated.
    HWND LastFocus_ = nullptr;
};

// The text of a control, whole.
std::wstring WindowText(HWND window);
