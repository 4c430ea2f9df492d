/*
 * Builds the main window and its child controls, lays them out for the monitor's dpi and turns
 * clicks and released Enter keys into the two commands. The constructor creates the window and
 * controls first, then sizes the window, and ApplyDpi sets the font and places the controls. Enter
 * is judged in PreTranslate, while window messages pass through WindowProc to Handle. Button1Click
 * handles waiting messages while it computes, so PreTranslate, Handle and even Button1Click itself
 * can be entered again before it returns. The member state must therefore be consistent before
 * each ProgressStep.
 */
#include "windows/win_form.h"

#include "core/fields/read_field.h"
#include "core/simulation/simulation.h"
#include "presentation/memo_lines.h"
#include "presentation/report.h"
#include "core/wide_text.h"
#include "windows/win_metrics.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Each id is given to CreateWindowExW as the child's menu handle and comes back in the low word of
// WM_COMMAND. Counting from 1001 makes Button1Id 1004 and Button2Id 1005, clear of IDOK (1) and
// IDCANCEL (2), which the dialog keys send.
enum TControlId : int {
    BilderproAlbumId = 1001,
    BilderproTueteId,
    SimulationenId,
    Button1Id,
    Button2Id,
    ergId,
    Chart1Id,
    GroupBox1Id,
    GroupBox2Id,
    Label1Id,
    Label2Id,
    Label3Id,
};

// The form as designed, at 96 dpi.
constexpr int DesignedLeft = 200, DesignedTop = 100;
constexpr int DesignedWidth = 540, DesignedHeight = 538;
constexpr int TopHeight = 168;   // GroupBox2
constexpr int InputsWidth = 241; // GroupBox1
// A group box's frame around its client area: the caption's room above.
constexpr int FrameSide = 2, FrameTop = 18, FrameBottom = 2;

// Lengths at 96 dpi, relative to the client area of GroupBox1. At 144 dpi the field at left 128
// lands at x = 198: 3 + 3 for the two frames, plus 192.
struct TDesigned {
    int Left, Top, Width, Height;
};

// Inside the client area of GroupBox1.
constexpr TDesigned Label1Place{14, 12, 90, 15};
constexpr TDesigned BilderproAlbumPlace{128, 8, 80, 23};
constexpr TDesigned Label2Place{14, 44, 78, 15};
constexpr TDesigned BilderproTuetePlace{128, 40, 80, 23};
constexpr TDesigned Label3Place{16, 76, 70, 15};
constexpr TDesigned SimulationenPlace{130, 72, 80, 23};
constexpr TDesigned Button1Place{17, 104, 75, 25};
constexpr TDesigned Button2Place{144, 104, 75, 25};

// The memo as a list of lines: appending puts the line and a line break at
// the end of the text. The lines of one report reach the control together,
// when the report is done or has failed (nothing can look in between, since
// no message is handled while a report is written): the edit control
// re-wraps its whole text on every change, which line by line would take
// minutes for a long report.
class TEditMemo : public TMemoLines {
public:
    explicit TEditMemo(HWND edit) : Edit_(edit) {}
    // Runs also when an exception leaves the computation, so the lines gathered up to then still
    // reach the control. Flush is noexcept because it may run during unwinding.
    ~TEditMemo() override { Flush(); }
    TEditMemo(const TEditMemo&) = delete;
    TEditMemo& operator=(const TEditMemo&) = delete;

    // Takes effect at once, unlike Append, and also drops lines not yet written, so they cannot
    // turn up after the clearing.
    void Clear() override
    {
        Pending_.clear();
        SetWindowTextW(Edit_, L"");
    }

    void Append(const std::string& line) override { Pending_ += Widen(line) + L"\r\n"; }

    // Does nothing with no lines pending, so the destructor adds nothing after an explicit Flush.
    // The window test matters because the messages handled during a computation can destroy the
    // control.
    void Flush() noexcept
    {
        if (Pending_.empty() || !IsWindow(Edit_))
            return;
        const auto end = static_cast<WPARAM>(GetWindowTextLengthW(Edit_));
        // An empty selection at the end of the text makes EM_REPLACESEL insert there, wherever the
        // user left the caret or a selection. FALSE keeps the insertion out of the undo buffer.
        SendMessageW(Edit_, EM_SETSEL, end, static_cast<LPARAM>(end));
        SendMessageW(Edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Pending_.c_str()));
        Pending_.clear();
    }

private:
    HWND Edit_;
    std::wstring Pending_;
};

// GetKeyState is negative while a key is down. It gives the state as of the message being handled,
// not of the moment of the call, so it fits the Enter message under judgement.
bool WithoutModifier()
{
    return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

// Sizes are clamped because a small window makes the differences in LayOut negative: a client
// width of 200 at 96 dpi leaves the memo 200 - 2 - 2 - 241 = -45, which becomes 0.
void Place(HWND control, int left, int top, int width, int height)
{
    SetWindowPos(control, nullptr, left, top, std::max(0, width), std::max(0, height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// The extra character is room for the terminating null, which GetWindowTextW counts in the buffer
// size but not in its result. The reported length may exceed the real one, so the string is cut to
// what was copied; empty text or a failure gives an empty string.
std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(0, length)));
    return text;
}

TWinForm::TWinForm(TWinApplication& application) : Application_(application)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    TWinChart::Register(instance);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // The class is registered once per process; a later form finds it and skips this.
    if (!GetClassInfoExW(instance, ClassName, &windowClass)) {
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        windowClass.lpszClassName = ClassName;
        RegisterClassExW(&windowClass);
    }
    // `this` travels as the creation parameter to WM_NCCREATE. Window_ is still null during this
    // call, so WindowProc leaves the creation messages to the default handling and Handle never
    // sees a form without its window.
    Window_ = CreateWindowExW(WS_EX_CONTROLPARENT, ClassName, L"Form1",
                              WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              DesignedWidth, DesignedHeight, nullptr, nullptr, instance, this);
    if (Window_ == nullptr)
        throw EOutOfMemory();
    CreateControls();

    // The designed place and client size, in the dpi of the monitor there.
    SetWindowPos(Window_, nullptr, DesignedLeft, DesignedTop, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    // Asked only after the move, since the dpi depends on the monitor the window is on. At 144 dpi
    // the client area becomes 810 × 807, to which the frame is added.
    const UINT dpi = GetDpiForWindow(Window_);
    RECT frame{0, 0, ScaledToDpi(DesignedWidth, dpi), ScaledToDpi(DesignedHeight, dpi)};
    AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT, dpi);
    SetWindowPos(Window_, nullptr, ScaledToDpi(DesignedLeft, dpi), ScaledToDpi(DesignedTop, dpi),
                 frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The resize above can already cause a layout through WM_SIZE, with the default dpi and no
    // font; this one sets both and lays out again.
    ApplyDpi(dpi);
    Application_.SetMainWindow(Window_, this);
}

// The window goes first, because its controls use the font until they are destroyed. If the system
// has already destroyed it, WM_NCDESTROY has set Window_ to null and only the font is left to
// delete.
TWinForm::~TWinForm()
{
    if (IsWindow(Window_))
        DestroyWindow(Window_);
    if (Font_ != nullptr)
        DeleteObject(Font_);
}

void TWinForm::CreateControls()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Controls start with no size and are placed by LayOut. All are children of the form itself,
    // the framed ones too, so their positions count from the form's client area and their
    // notifications arrive in Handle.
    const auto make = [&](DWORD exStyle, const wchar_t* windowClass, const wchar_t* text,
                          DWORD style, int id) {
        return CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                               0, Window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               instance, nullptr);
    };
    // Created in the order of the Tab key; the group boxes last, so that
    // they lie beneath the controls they frame.
    const DWORD field = ES_RIGHT | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP;
    BilderproAlbum_ = make(WS_EX_CLIENTEDGE, L"EDIT", L"980", field | WS_GROUP, BilderproAlbumId);
    BilderproTuete_ = make(WS_EX_CLIENTEDGE, L"EDIT", L"7", field, BilderproTueteId);
    Simulationen_ = make(WS_EX_CLIENTEDGE, L"EDIT", L"10000", field, SimulationenId);
    Button1_ = make(0, L"BUTTON", L"Berechnen", BS_DEFPUSHBUTTON | WS_TABSTOP, Button1Id);
    Button2_ = make(0, L"BUTTON", L"Schließen", BS_PUSHBUTTON | WS_TABSTOP, Button2Id);
    erg_ = make(WS_EX_CLIENTEDGE, L"EDIT", L"erg",
                ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, ergId);
    Chart1_ = make(0, TWinChart::ClassName, L"", 0, Chart1Id);
    Label1_ = make(0, L"STATIC", L"Bilder pro Album", SS_LEFT | SS_NOPREFIX, Label1Id);
    Label2_ = make(0, L"STATIC", L"Bilder pro Tüte", SS_LEFT | SS_NOPREFIX, Label2Id);
    Label3_ = make(0, L"STATIC", L"Simulationen", SS_LEFT | SS_NOPREFIX, Label3Id);
    GroupBox1_ = make(0, L"BUTTON", L"Eingaben", BS_GROUPBOX | WS_CLIPSIBLINGS, GroupBox1Id);
    GroupBox2_ = make(0, L"BUTTON", L"", BS_GROUPBOX | WS_CLIPSIBLINGS, GroupBox2Id);
    for (HWND control : {BilderproAlbum_, BilderproTuete_, Simulationen_, Button1_, Button2_, erg_,
                         Chart1_, Label1_, Label2_, Label3_, GroupBox1_, GroupBox2_}) {
        if (control == nullptr)
            throw EOutOfMemory();
    }
    // No length limit, for the fields as for the memo.
    for (HWND edit : {BilderproAlbum_, BilderproTuete_, Simulationen_, erg_})
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
}

// On the first activation LastFocus_ is null and the default handling focuses the form itself, so
// the focus is moved to the first field after showing.
void TWinForm::Show(int showCommand)
{
    ShowWindow(Window_, showCommand);
    UpdateWindow(Window_);
    SetFocus(BilderproAlbum_);
}

// Dpi_ and Font_ must both be set before LayOut, which scales by the one and measures labels with
// the other. The old font is deleted only after the controls have the new one, as WM_SETFONT does
// not copy it.
void TWinForm::ApplyDpi(UINT dpi)
{
    Dpi_ = dpi;
    const HFONT font = MessageFontFor(dpi);
    for (HWND control : {BilderproAlbum_, BilderproTuete_, Simulationen_, Button1_, Button2_, erg_,
                         Label1_, Label2_, Label3_, GroupBox1_, GroupBox2_})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (TWinChart* const chart = Chart())
        chart->SetFont(font, dpi);
    if (Font_ != nullptr)
        DeleteObject(Font_);
    Font_ = font;
    LayOut();
    InvalidateRect(Window_, nullptr, TRUE);
}

// With the designed client area of 540 × 538 at 96 dpi, the memo starts at x = 243 and is 295 wide
// and 148 high (168 - 18 - 2), and the chart gets the 370 below y = 168.
void TWinForm::LayOut()
{
    RECT client;
    GetClientRect(Window_, &client);
    const auto s = [this](int pixels) { return ScaledToDpi(pixels, Dpi_); };
    const int width = client.right, height = client.bottom;
    const int top = s(TopHeight);

    Place(GroupBox2_, 0, 0, width, top);
    // Inside GroupBox2: the group at the left, the memo beside it.
    const int innerLeft = s(FrameSide), innerTop = s(FrameTop);
    const int innerHeight = top - s(FrameTop) - s(FrameBottom);
    const int inputsWidth = s(InputsWidth);
    Place(GroupBox1_, innerLeft, innerTop, inputsWidth, innerHeight);
    Place(erg_, innerLeft + inputsWidth, innerTop, width - s(FrameSide) - innerLeft - inputsWidth,
          innerHeight);
    Place(Chart1_, 0, top, width, height - top);

    // Inside GroupBox1, whose client area starts below its caption.
    const int groupLeft = innerLeft + s(FrameSide), groupTop = innerTop + s(FrameTop);
    const auto place = [&](HWND control, const TDesigned& designed) {
        Place(control, groupLeft + s(designed.Left), groupTop + s(designed.Top),
              s(designed.Width), s(designed.Height));
    };
    place(BilderproAlbum_, BilderproAlbumPlace);
    place(BilderproTuete_, BilderproTuetePlace);
    place(Simulationen_, SimulationenPlace);
    place(Button1_, Button1Place);
    place(Button2_, Button2Place);

    // Labels take the size of their text, whatever the font.
    const HDC dc = GetDC(Window_);
    // Measuring needs the controls' font in the device context. The former one is selected back
    // before the release, so that Font_ can be deleted later.
    const HGDIOBJ oldFont = SelectObject(dc, Font_);
    for (const auto& [label, designed] :
         {std::pair{Label1_, Label1Place}, std::pair{Label2_, Label2Place},
          std::pair{Label3_, Label3Place}}) {
        const std::wstring text = WindowText(label);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        Place(label, groupLeft + s(designed.Left), groupTop + s(designed.Top), size.cx,
              std::max<int>(size.cy, s(designed.Height)));
    }
    SelectObject(dc, oldFont);
    ReleaseDC(Window_, dc);
}

bool TWinForm::PreTranslate(MSG& message)
{
    const HWND target = message.hwnd;
    // The memo is left out, so its Enter passes on and starts a new line.
    const bool takesDefault = target == BilderproAlbum_ || target == BilderproTuete_
                              || target == Simulationen_ || target == Button1_
                              || target == Button2_;
    if (!takesDefault)
        return false;
    switch (message.message) {
    case WM_KEYDOWN:
        if (message.wParam != VK_RETURN)
            return false;
        // A held key repeats its press; only the first counts.
        if ((message.lParam & (LPARAM{1} << 30)) == 0)
            EnterPressedIn_ = WithoutModifier() ? target : nullptr;
        return true;
    case WM_KEYUP: {
        if (message.wParam != VK_RETURN)
            return false;
        // Compared and cleared before the command runs, because a computation handles messages and
        // may bring the next Enter here. Pressing in one field and releasing in another gives
        // unequal handles and runs nothing.
        const bool pressedHere = EnterPressedIn_ == target;
        EnterPressedIn_ = nullptr;
        if (pressedHere && WithoutModifier()) {
            if (target == Button2_)
                RunCommand([this] { Button2Click(Button2_); });
            else
                RunCommand([this] { Button1Click(Button1_); });
        }
        return true;
    }
    case WM_CHAR:
        // The line break a field would otherwise beep at.
        return message.wParam == L'\r' || message.wParam == L'\n';
    default:
        return false;
    }
}

// The inputs are read before the run starts, so edits made during it do not change the
// computation. If a step fails, the later ones are skipped: the chart keeps its former content and
// the memo's destructor writes the pending lines.
void TWinForm::Button1Click(HWND /*Sender*/)
{
    const TWinApplication::TBusy busy;
    TEditMemo memo(erg_);
    ClearReport(memo);
    TSimulationInput input;
    input.AlbumSize = ReadField(Narrow(WindowText(BilderproAlbum_)));
    input.PacketSize = ReadField(Narrow(WindowText(BilderproTuete_)));
    input.RunCount = ReadField(Narrow(WindowText(Simulationen_)));
    const TSimulationResult result =
        RunSimulation(input, [this](std::int32_t runNumber) { ProgressStep(runNumber); });
    WriteReport(memo, input, result);
    memo.Flush();
    // Asked only after the run, since the messages handled meanwhile can have destroyed the
    // chart's window.
    if (TWinChart* const chart = Chart())
        chart->ShowDistribution(result);
}

// Goes through WM_CLOSE so that the button and the title bar end the program by the same path.
void TWinForm::Button2Click(HWND /*Sender*/)
{
    SendMessageW(Window_, WM_CLOSE, 0, 0);
}

// Messages are dispatched from within the simulation's callback, so a click here can run a whole
// second Button1Click before this one goes on.
void TWinForm::ProgressStep(std::int32_t runNumber)
{
    SetWindowTextW(Window_, (L"Durchlauf Nr. " + std::to_wstring(runNumber)).c_str());
    Application_.ProcessMessages();
}

LRESULT CALLBACK TWinForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<TWinForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Covers messages before WM_NCCREATE, those during creation, and those after WM_NCDESTROY has
    // cleared the pointer.
    if (form == nullptr || form->Window_ == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // No error crosses the system's message dispatch.
    try {
        return form->Handle(message, wParam, lParam);
    } catch (...) {
        TWinApplication::Instance().HandleException(std::current_exception());
        return 0;
    }
}

// A case that returns has dealt with the message; one that breaks leaves it to DefWindowProcW at
// the end.
LRESULT TWinForm::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (HIWORD(wParam) == BN_CLICKED && id == Button1Id)
            RunCommand([this] { Button1Click(Button1_); });
        else if (HIWORD(wParam) == BN_CLICKED && id == Button2Id)
            RunCommand([this] { Button2Click(Button2_); });
        // IDOK and IDCANCEL from the dialog keys run nothing: Enter is
        // judged on release, and Escape does nothing.
        return 0;
    }
    // The dialog keys ask for the default button. The form has its own window class and not the
    // dialog one, so it must answer itself.
    case DM_GETDEFID:
        return MAKELRESULT(Button1Id, DC_HASDEFID);
    case WM_CTLCOLOREDIT:
        if (reinterpret_cast<HWND>(lParam) == erg_) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            // The brush fills only the area without text, so the text background needs the same
            // colour. System brushes belong to the system and must not be deleted.
            SetBkColor(dc, GetSysColor(COLOR_MENU));
            SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_MENU));
        }
        break;
    case WM_CTLCOLORSTATIC: {
        // Labels and group boxes on the form's colour.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SIZE:
        LayOut();
        return 0;
    // The new dpi is applied before the resize, so that the layout caused by WM_SIZE already uses
    // it.
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        ApplyDpi(LOWORD(wParam));
        SetWindowPos(Window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            LastFocus_ = GetFocus();
        } else if (LastFocus_ != nullptr && IsChild(Window_, LastFocus_)) {
            SetFocus(LastFocus_);
            return 0;
        }
        break;
    // The default handling would destroy the window at once; here it stays until the application
    // ends, which matters when a computation is still running.
    case WM_CLOSE:
        Application_.Terminate();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    // The last message of the window. The handle is kept in a local because Window_ must be null
    // from here on, while DefWindowProcW still needs it.
    case WM_NCDESTROY: {
        const HWND window = std::exchange(Window_, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcW(Window_, message, wParam, lParam);
}
