// The Windows window, created for real and driven through its messages.
#include "tests/windows/win_test_support.h"

#include "core/simulation/random_source.h"
#include "tests/support/worked_example.h"
#include "core/wide_text.h"
#include "windows/win_error_box.h"
#include "windows/win_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One recorded dialog, both strings already turned to UTF-8 by Narrow, so tests can compare them
// with plain literals.
struct TShownDialog {
    std::string Title;
    std::string Text;
};

// Callers pass just the message; the fixed tail is added here, with the \r\n breaks and the empty
// line between, because the tests compare the whole text exactly.
std::string DialogText(const std::string& message)
{
    return message
           + "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
}

// Gives a test its own application and window, with the error dialog replaced by a recorder that
// answers Ok and the seed supplied by the fixture. Clicks and keys are posted, so they take effect
// once Pump or Run works through the queue.
class Win32Window : public testing::Test {
protected:
    void SetUp() override
    {
        Application = std::make_unique<TWinApplication>();
        // The callback holds `this`, which works because TearDown destroys Application while the
        // fixture still exists. The tests of the real dialog replace this presenter.
        Application->SetErrorPresenter(
            [this](HWND, const std::wstring& title, const std::wstring& text) {
                Dialogs.push_back({Narrow(title), Narrow(text)});
                return TErrorChoice::Ok;
            });
        Form = std::make_unique<TWinForm>(*Application);
        Form->Show(SW_SHOWNORMAL);
        Pump();
        // The random source belongs to the process, not to the window, so this callback would
        // outlive the fixture it points to; TearDown has to replace it. A call both counts a
        // computation and hands over the current Seed.
        ProcessRandomSource().SetTickSource([this] {
            ++Computations;
            return Seed;
        });
    }

    void TearDown() override
    {
        // The form was built on a reference to the application, so it goes first and the
        // application after it.
        Form.reset();
        // The quit message of a closed window, and anything else left.
        MSG message;
        // Takes messages off the queue without dispatching them. A WM_QUIT left behind would end
        // the message loop of the next test in this thread.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        Application.reset();
        ProcessRandomSource().SetTickSource([] { return std::uint32_t{WorkedExampleSeed}; });
    }

    void Pump() { Application->ProcessMessages(); }

    // SetWindowTextW sets the text directly and bypasses the digit filter of ES_NUMBER, which acts
    // on typed characters. That is how tests get "x", "-1" or " 12 " into a field.
    void SetFields(const std::wstring& album, const std::wstring& packet, const std::wstring& runs)
    {
        SetWindowTextW(Form->BilderproAlbum(), album.c_str());
        SetWindowTextW(Form->BilderproTuete(), packet.c_str());
        SetWindowTextW(Form->Simulationen(), runs.c_str());
    }

    // Click just posts its message; the computation runs inside Pump, so memo, title and chart can
    // be checked on return.
    void Compute()
    {
        Click(Form->Button1());
        Pump();
    }

    std::vector<std::string> Memo() const { return LinesOf(Form->erg()); }
    std::string Title() const { return TextOf(Form->Handle()); }
    bool Closed() const { return !IsWindow(Form->Handle()); }

    std::unique_ptr<TWinApplication> Application;
    std::unique_ptr<TWinForm> Form;
    std::vector<TShownDialog> Dialogs;
    // Read through the tick callback when a computation asks for it, so a test may change it at
    // any time before Compute.
    std::uint32_t Seed = WorkedExampleSeed;
    int Computations = 0;
};

// GetWindowRect answers in screen coordinates. The RECT is passed as two points, its corners, and
// mapped from the screen to the window's client area: with the client origin at (100, 200), a
// control at (130, 210) comes out at (30, 10).
RECT PlaceInClient(HWND control, HWND window)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace

TEST_F(Win32Window, StartsAsDesigned)
{
    EXPECT_EQ(Title(), "Form1");
    EXPECT_EQ(TextOf(Form->BilderproAlbum()), "980");
    EXPECT_EQ(TextOf(Form->BilderproTuete()), "7");
    EXPECT_EQ(TextOf(Form->Simulationen()), "10000");
    EXPECT_EQ(Memo(), std::vector<std::string>{"erg"});
    EXPECT_EQ(TextOf(Form->GroupBox1()), "Eingaben");
    EXPECT_EQ(TextOf(Form->GroupBox2()), "");
    EXPECT_EQ(TextOf(Form->Label1()), "Bilder pro Album");
    EXPECT_EQ(TextOf(Form->Label2()), "Bilder pro Tüte");
    EXPECT_EQ(TextOf(Form->Label3()), "Simulationen");
    EXPECT_EQ(TextOf(Form->Button1()), "Berechnen");
    EXPECT_EQ(TextOf(Form->Button2()), "Schließen");
    ASSERT_NE(Form->Chart(), nullptr);
    EXPECT_FALSE(Form->Chart()->HasSeries());
    EXPECT_EQ(Form->Chart()->Ranges(), (TChartRanges{-1, 1, -1, 1}));

    // 540 × 538 at 96 dpi, in the window's own dpi.
    const UINT dpi = Form->Dpi();
    EXPECT_EQ(dpi, GetDpiForWindow(Form->Handle()));
    RECT client;
    GetClientRect(Form->Handle(), &client);
    // Design sizes count at 96 dpi and MulDiv scales them with rounding: at 144 dpi, 540 becomes
    // 810 and 538 becomes 807.
    EXPECT_EQ(client.right, MulDiv(540, dpi, 96));
    EXPECT_EQ(client.bottom, MulDiv(538, dpi, 96));
    // The third row sits 2 pixels further right; the chart starts below
    // the top 168 pixels; fields take only digits and align right.
    const RECT tuete = PlaceInClient(Form->BilderproTuete(), Form->Handle());
    const RECT simulationen = PlaceInClient(Form->Simulationen(), Form->Handle());
    // Both edges are scaled and rounded before subtracting, since scaling the difference of 2 by
    // itself could round to another pixel. At 144 dpi this is 195 - 192 = 3.
    EXPECT_EQ(simulationen.left - tuete.left, MulDiv(130, dpi, 96) - MulDiv(128, dpi, 96));
    EXPECT_EQ(simulationen.top - tuete.top, MulDiv(72, dpi, 96) - MulDiv(40, dpi, 96));
    EXPECT_EQ(PlaceInClient(Form->Chart1(), Form->Handle()).top, MulDiv(168, dpi, 96));
    for (HWND field : {Form->BilderproAlbum(), Form->BilderproTuete(), Form->Simulationen()}) {
        const auto style = GetWindowLongPtrW(field, GWL_STYLE);
        EXPECT_TRUE(style & ES_NUMBER);
        EXPECT_TRUE(style & ES_RIGHT);
    }
    EXPECT_TRUE(GetWindowLongPtrW(Form->Button1(), GWL_STYLE) & BS_DEFPUSHBUTTON);

    // Tab runs through the fields, the buttons and the memo, and around.
    std::vector<HWND> order{Form->BilderproAlbum()};
    // Six steps from the first field give seven entries; the last must be the first field again,
    // which proves that the order wraps around.
    for (int i = 0; i < 6; ++i)
        order.push_back(GetNextDlgTabItem(Form->Handle(), order.back(), FALSE));
    EXPECT_EQ(order, (std::vector<HWND>{Form->BilderproAlbum(), Form->BilderproTuete(),
                                        Form->Simulationen(), Form->Button1(), Form->Button2(),
                                        Form->erg(), Form->BilderproAlbum()}));
}

TEST_F(Win32Window, ResizingKeepsTheTopAndTheGroupAndStretchesTheRest)
{
    const UINT dpi = Form->Dpi();
    RECT frame;
    GetWindowRect(Form->Handle(), &frame);
    // SWP_NOMOVE makes the two zeros for the position irrelevant. The 100 and 50 are real pixels,
    // not scaled: at 96 dpi the client area grows from 540 × 538 to 640 × 588.
    SetWindowPos(Form->Handle(), nullptr, 0, 0, frame.right - frame.left + 100,
                 frame.bottom - frame.top + 50, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    RECT client;
    GetClientRect(Form->Handle(), &client);
    const RECT group = PlaceInClient(Form->GroupBox1(), Form->Handle());
    const RECT chart = PlaceInClient(Form->Chart1(), Form->Handle());
    EXPECT_EQ(group.right - group.left, MulDiv(241, dpi, 96));
    EXPECT_EQ(chart.top, MulDiv(168, dpi, 96));
    EXPECT_EQ(chart.right, client.right);
    EXPECT_EQ(chart.bottom, client.bottom);
    EXPECT_GT(PlaceInClient(Form->erg(), Form->Handle()).right, MulDiv(500, dpi, 96));
}

TEST_F(Win32Window, DefaultComputationGivesTheLinuxWindowsReport)
{
    const std::vector<std::string> expected = FileLines(SAMMELBILDER_DEFAULT_REPORT);
    // A report ends in seven lines after its histogram: three counts, two results and two empty
    // lines. More than seven therefore means at least one histogram line, and a file that could
    // not be opened, which reads as no lines, stops the test here.
    ASSERT_GT(expected.size(), 7u) << SAMMELBILDER_DEFAULT_REPORT;
    Seed = 5489;
    // The fields are left as the window opens with them: 980, 7 and 10000.
    Compute();
    EXPECT_EQ(Memo(), expected);
    EXPECT_EQ(Title(), "Durchlauf Nr. 10000");
    EXPECT_EQ(Computations, 1);
    ASSERT_TRUE(Form->Chart()->HasSeries());
    EXPECT_EQ(Form->Chart()->Points(), PointsOfReport(expected));
    EXPECT_EQ(Form->Chart()->Ranges(), DataRanges(PointsOfReport(expected)));
    EXPECT_TRUE(Dialogs.empty());
}

TEST_F(Win32Window, FieldsTakeOnlyTypedDigitsButKeepPastedText)
{
    SetWindowTextW(Form->Simulationen(), L"");
    // These characters arrive as WM_CHAR, so the field drops what is no digit and keeps 1, 2, 3
    // and 4.
    TypeInto(Form->Simulationen(), L"1a2-b 3+x4");
    Pump();
    EXPECT_EQ(TextOf(Form->Simulationen()), "1234");

    // Text that arrives otherwise (pasted) is the conversion's to judge.
    SetWindowTextW(Form->Simulationen(), L" 12");
    EXPECT_EQ(TextOf(Form->Simulationen()), " 12");
}

TEST_F(Win32Window, ProgressShowsInTheTitleEveryThousandRuns)
{
    // The cases share one window and depend on their order: 2500 runs leave the title at the last
    // full thousand, 2000, and the closing 999 runs reach no thousand, so that title stays.
    const struct {
        const wchar_t* Runs;
        const char* Title;
    } cases[] = {
        {L"999", "Form1"},
        {L"1000", "Durchlauf Nr. 1000"},
        {L"2500", "Durchlauf Nr. 2000"},
        {L"999", "Durchlauf Nr. 2000"}, // never set back
    };
    for (const auto& c : cases) {
        SetFields(L"5", L"2", c.Runs);
        Compute();
        EXPECT_EQ(Title(), c.Title) << Narrow(c.Runs);
    }
    EXPECT_TRUE(Dialogs.empty());
}

TEST_F(Win32Window, EnterCountsOnceOnReleaseInTheFieldsAndOnBerechnen)
{
    SetFields(L"5", L"2", L"12");
    for (HWND control :
         {Form->BilderproAlbum(), Form->BilderproTuete(), Form->Simulationen(), Form->Button1()}) {
        // Puts the starting text back, so that the report of the previous control cannot pass for
        // this one's.
        SetWindowTextW(Form->erg(), L"erg");
        // The counter runs on through all four controls, hence the comparison with its value
        // before the key press.
        const int before = Computations;
        SetFocus(control);
        EnterDown(control);
        Pump();
        EXPECT_EQ(Memo(), std::vector<std::string>{"erg"}) << "nothing on the press";
        // Held down: the key repeats its press, and is released once.
        for (int i = 0; i < 5; ++i)
            EnterDown(control, true);
        EnterUp(control);
        Pump();
        EXPECT_EQ(Computations - before, 1) << TextOf(control);
        EXPECT_EQ(Memo(), WorkedExampleReport) << TextOf(control);
    }
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(Dialogs.empty());
}

TEST_F(Win32Window, EnterWithShiftOrReleasedElsewhereOrEscapeStartsNothing)
{
    SetFields(L"5", L"2", L"12");
    HoldShift(true);
    EnterDown(Form->BilderproAlbum());
    EnterUp(Form->BilderproAlbum());
    // The posted keys must be handled while Shift still counts as held; without this Pump they
    // would be processed after the release below.
    Pump();
    HoldShift(false);
    // The press goes to one field and the release to another, so neither control sees a complete
    // Enter.
    EnterDown(Form->BilderproAlbum());
    EnterUp(Form->BilderproTuete());
    PostMessageW(Form->Simulationen(), WM_KEYDOWN, VK_ESCAPE, 1);
    // 0xC0000001 is a repeat count of 1 with bits 30 and 31 set: the key was down before and is
    // now being released.
    PostMessageW(Form->Simulationen(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
    Pump();
    EXPECT_EQ(Computations, 0);
    EXPECT_EQ(Memo(), std::vector<std::string>{"erg"});
    EXPECT_FALSE(Closed());
}

TEST_F(Win32Window, EnterInTheMemoStartsANewLineAndNothingElse)
{
    SetFocus(Form->erg());
    // Places the caret behind the three characters of "erg", so the line break lands at the end of
    // the text.
    SendMessageW(Form->erg(), EM_SETSEL, 3, 3);
    EnterDown(Form->erg());
    EnterUp(Form->erg());
    Pump();
    EXPECT_EQ(TextOf(Form->erg()), "erg\r\n");
    EXPECT_EQ(Computations, 0);
}

TEST_F(Win32Window, EnterOnSchliessenCloses)
{
    SetFocus(Form->Button2());
    EnterDown(Form->Button2());
    EnterUp(Form->Button2());
    Pump();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Computations, 0);
}

TEST_F(Win32Window, SchliessenEndsTheLoopWithStatusZero)
{
    // The click waits in the queue until Run starts the loop. Run returns when the loop is told to
    // quit, so a window that failed to do so would hang here.
    Click(Form->Button2());
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_TRUE(Closed());
}

TEST_F(Win32Window, SchliessenDuringAComputationLetsItFinishFirst)
{
    SetFields(L"5", L"2", L"3000");
    // 3000 runs are enough to pass through progress steps, where waiting messages are handled.
    // Both clicks are queued before the loop starts, so the second is waiting when the first one's
    // computation begins.
    Click(Form->Button1());
    Click(Form->Button2()); // handled in the first progress step
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Computations, 1);
}

TEST_F(Win32Window, AComputationStartedInAProgressStepRunsInsideTheFirst)
{
    SetFields(L"5", L"2", L"2000");
    // Waiting for the first progress step: "1000" typed over the runs, and
    // a click on "Berechnen".
    PostMessageW(Form->Simulationen(), EM_SETSEL, 0, -1);
    TypeInto(Form->Simulationen(), L"1000");
    Click(Form->Button1());
    // The first computation starts at once, before the waiting messages.
    SendMessageW(Form->Button1(), BM_CLICK, 0, 0);
    EXPECT_EQ(Computations, 2);
    EXPECT_EQ(TextOf(Form->Simulationen()), "1000");
    const std::vector<std::string> memo = Memo();
    ASSERT_GE(memo.size(), 4u);
    // A report ends with the number of runs, an empty line, the mean and the most frequent value,
    // so the runs stand fourth from the end.
    EXPECT_EQ(memo[memo.size() - 4], "2000 Simulationsdurchgänge") << "the first one's report";
    double runs = 0;
    // Each run adds one to the height of one point, so the heights sum to the runs: 2000 for the
    // outer computation, where the inner one's chart would give 1000.
    for (const TChartPoint& point : Form->Chart()->Points())
        runs += point.Y;
    EXPECT_EQ(runs, 2000) << "and its chart";
    EXPECT_EQ(Title(), "Durchlauf Nr. 2000");
}

TEST_F(Win32Window, FailuresGoToTheErrorDialogAndLeaveTheWindowAsTheyFoundIt)
{
    SetFields(L"5", L"2", L"12");
    // A successful computation first, so that there is a chart which the failures below could
    // damage.
    Compute();
    const std::vector<TChartPoint> chart = Form->Chart()->Points();
    ASSERT_FALSE(chart.empty());

    // With all three fields bad, the first case still expects one dialog, about the album field,
    // which shows that it is converted first. Text that fails to convert leaves the memo empty;
    // zero runs get as far as the counts before the failure, so five lines remain.
    const struct {
        const wchar_t *Album, *Packet, *Runs;
        const char* Message;
        std::vector<std::string> Memo;
    } cases[] = {
        {L"", L"x", L"y", "\"\" is an invalid integer.", {}},
        {L"5", L"2", L"", "\"\" is an invalid integer.", {}},
        {L"5", L"2", L" 12 ", "\" 12 \" is an invalid integer.", {}},
        {L"5", L"2", L"0", "Invalid floating point operation.",
         {"", "5 Bilder pro Album", "2 Bilder pro Tüte", "0 Simulationsdurchgänge", ""}},
        {L"5", L"2", L"-1", "Range check error.", {}},
    };
    for (const auto& c : cases) {
        // Dialogs collects across cases; clearing it makes the expected size of 1 hold for each
        // case.
        Dialogs.clear();
        SetFields(c.Album, c.Packet, c.Runs);
        Compute();
        ASSERT_EQ(Dialogs.size(), 1u) << c.Message;
        EXPECT_EQ(Dialogs[0].Title, "sammelbilder_win32_tests");
        EXPECT_EQ(Dialogs[0].Text, DialogText(c.Message));
        EXPECT_EQ(Memo(), c.Memo) << c.Message;
        EXPECT_EQ(Form->Chart()->Points(), chart) << c.Message;
    }
    EXPECT_FALSE(Closed());
}

// ---- The real dialog ------------------------------------------------------

namespace {

// Copied while the dialog is open, because its controls are gone by the time Compute returns to
// the test.
struct TDialogSeen {
    std::string Title, Text, Ok, Abort;
    bool OkIsDefault = false;
    bool HasIcon = false;
};

// Global because a timer callback receives no pointer of the caller's; the test and ActInDialog
// share their data through these variables.
TDialogSeen Seen;
// What the user does in the dialog once it shows.
WPARAM Answer = IDOK;
// When true, Escape is sent and Answer is ignored.
bool AnswerWithEscape = false;

// Looks through the top-level windows of this thread for a visible one of class #32770, the
// system's class for dialogs. Returning FALSE stops the search at the first hit; nullptr means
// that none is showing yet.
HWND FindDialog()
{
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Called from the dialog's own message loop while Compute is still waiting for an answer. Until
// the dialog is visible it returns and the timer tries again; then it stops the timer, records the
// dialog and answers it once.
void CALLBACK ActInDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND dialog = FindDialog();
    if (dialog == nullptr)
        return;
    KillTimer(nullptr, timer);
    Seen.Title = TextOf(dialog);
    Seen.Text = TextOf(GetDlgItem(dialog, ErrorBoxTextId));
    Seen.Ok = TextOf(GetDlgItem(dialog, IDOK));
    Seen.Abort = TextOf(GetDlgItem(dialog, IDABORT));
    Seen.OkIsDefault =
        (GetWindowLongPtrW(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON) != 0;
    Seen.HasIcon = SendDlgItemMessageW(dialog, ErrorBoxIconId, STM_GETICON, 0, 0) != 0;
    if (AnswerWithEscape) {
        // The answer is posted, not sent, so the dialog closes after this callback has returned.
        // Escape goes to the control with the focus, as a real key would.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(GetFocus(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
    } else {
        PostMessageW(GetDlgItem(dialog, static_cast<int>(Answer)), BM_CLICK, 0, 0);
    }
}

} // namespace

TEST_F(Win32Window, TheErrorDialogShowsTheMessageAndEscapeGoesOn)
{
    Application->SetErrorPresenter(ShowErrorBox);
    Seen = {};
    AnswerWithEscape = true;
    SetFields(L"", L"7", L"12");
    // Must be set before Compute, which does not return while the dialog is open. With no window
    // given, the system picks the timer's id and passes it to the callback, which needs it for
    // KillTimer.
    SetTimer(nullptr, 0, 50, ActInDialog);
    Compute();
    EXPECT_EQ(Seen.Title, "sammelbilder_win32_tests");
    EXPECT_EQ(Seen.Text, DialogText("\"\" is an invalid integer."));
    EXPECT_EQ(Seen.Ok, "&OK");
    EXPECT_EQ(Seen.Abort, "Abort");
    EXPECT_TRUE(Seen.OkIsDefault);
    EXPECT_TRUE(Seen.HasIcon);
    EXPECT_TRUE(Memo().empty());
    EXPECT_FALSE(Closed());

    // The window goes on working: a corrected field computes.
    SetFields(L"5", L"2", L"12");
    Compute();
    EXPECT_EQ(Memo(), WorkedExampleReport);
}

TEST_F(Win32Window, AbortInTheErrorDialogEndsTheProgramWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process with a window of its own from SetUp, so its changes to
    // Answer and the presenter do not reach this process. If Abort let the program go on, Compute
    // would return and status 3 would fail the test.
    EXPECT_EXIT(
        {
            Application->SetErrorPresenter(ShowErrorBox);
            AnswerWithEscape = false;
            Answer = IDABORT;
            SetFields(L"5", L"2", L"x");
            SetTimer(nullptr, 0, 50, ActInDialog);
            Compute();
            std::fprintf(stderr, "still running\n");
            std::exit(3);
        },
        testing::ExitedWithCode(0), "");
}
