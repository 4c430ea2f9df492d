/*
 * Draws a distribution as a filled area with axes and lets the mouse zoom and pan it. `WindowProc`
 * ties one heap object to each window, from WM_NCCREATE to WM_NCDESTROY, and passes its messages
 * to `Handle`. The visible section of the data is `Ranges_`: the mouse tools change it through
 * `SetRanges`, which only invalidates the window, and the next WM_PAINT draws from it. `LayOut`
 * serves both `Paint` and `PlotArea`, so mouse positions are converted with the same plot
 * rectangle that is drawn, provided both use the same font and resolution.
 */
#include "windows/win_chart.h"

#include "core/errors.h"
#include "presentation/tick_steps.h"
#include "core/wide_text.h"
#include "windows/win_metrics.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// A drag shorter than this, in 96-dpi pixels, is a click and does nothing.
constexpr int MinimumDrag = 4;

// Far outside any screen, well inside what GDI draws without overflowing.
constexpr double FarOut = 1 << 24;

struct TLayout {
    RECT Plot{};
    TAxisTicks X, Y;
};

// Measures with the font currently selected into `dc`, so the chart's font must be selected before
// any layout. If the call fails the width is 0.
int TextWidth(HDC dc, const std::wstring& text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int Pixel(double value)
{
    // Clamped before rounding, because after a deep zoom a point can map to a coordinate no int
    // holds: 1e12 becomes 16777216.
    return static_cast<int>(std::lround(std::clamp(value, -FarOut, FarOut)));
}

// The plot area and ticks: the labels of the vertical axis decide the left
// margin, the font's height the bottom one.
TLayout LayOut(HDC dc, const RECT& client, const TChartRanges& ranges, UINT dpi)
{
    // The order below matters: the bottom margin gives the plot height, the height gives the
    // vertical ticks, their labels give the left margin, and only then is the width for the
    // horizontal ticks known.
    const auto s = [dpi](int pixels) { return ScaledToDpi(pixels, dpi); };
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = metrics.tmHeight;
    const int tick = s(4), labelGap = s(3);

    TLayout layout;
    RECT& plot = layout.Plot;
    plot.top = client.top + s(10);
    plot.right = client.right - s(16);
    // At 96 dpi with a line height of 16 the plot ends 6 + 16 + 3 + 4 = 29 pixels above the client
    // bottom.
    plot.bottom = client.bottom - s(6) - lineHeight - labelGap - tick;

    // In a tiny window the margins overlap and the difference is negative; the tick search then
    // gets 0.
    const double height = std::max<LONG>(0, plot.bottom - plot.top);
    // Labels of the vertical axis are stacked, so each takes one line height whatever its text is.
    // The horizontal axis below measures the text instead.
    layout.Y = FittingTickSteps(ranges.MinY, ranges.MaxY, height, lineHeight / 2.0,
                                [lineHeight](const std::string&) { return lineHeight; });
    int widest = 0;
    for (const double value : TickValues(ranges.MinY, ranges.MaxY, layout.Y))
        widest = std::max(widest, TextWidth(dc, Widen(TickText(value, layout.Y.Decimals))));
    plot.left = client.left + s(8) + widest + labelGap + tick;

    const double width = std::max<LONG>(0, plot.right - plot.left);
    const int zeroWidth = TextWidth(dc, L"0");
    layout.X = FittingTickSteps(ranges.MinX, ranges.MaxX, width, 2.0 * zeroWidth,
                                [dc](const std::string& label) { return TextWidth(dc, Widen(label)); });
    return layout;
}

double MapX(double x, const TChartRanges& ranges, const RECT& plot)
{
    // MinX lands on `plot.left` and MaxX on `plot.right - 1`, the last column inside the
    // rectangle. With left 50, right 451 and a range of -1 to 1, the value 0 maps to 50 + 0.5 *
    // 400 = 250. MaxX must differ from MinX.
    return plot.left + (x - ranges.MinX) / (ranges.MaxX - ranges.MinX) * (plot.right - 1 - plot.left);
}

double MapY(double y, const TChartRanges& ranges, const RECT& plot)
{
    // Screen rows grow downwards, so the value is subtracted from the bottom row: with top 10,
    // bottom 211 and a range of -1 to 1, the value 0 maps to 210 - 0.5 * 200 = 110.
    return plot.bottom - 1 - (y - ranges.MinY) / (ranges.MaxY - ranges.MinY) * (plot.bottom - 1 - plot.top);
}

// Selects a GDI object for the length of a scope and puts the previous one back. A pen or brush
// must not be deleted while it is selected, so these scopes have to close before the DeleteObject
// calls in `Paint`, and before the device context is released.
class TSelected {
public:
    TSelected(HDC dc, HGDIOBJ object) : Dc_(dc), Old_(SelectObject(dc, object)) {}
    ~TSelected() { SelectObject(Dc_, Old_); }
    TSelected(const TSelected&) = delete;
    TSelected& operator=(const TSelected&) = delete;

private:
    HDC Dc_;
    HGDIOBJ Old_;
};

} // namespace

void TWinChart::Register(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // An existing registration is kept, which makes repeated calls harmless.
    if (GetClassInfoExW(instance, ClassName, &windowClass))
        return;
    // The margins and ticks depend on the whole client size, so any change of width or height has
    // to repaint everything, not just the uncovered strip.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_CROSS);
    windowClass.lpszClassName = ClassName;
    RegisterClassExW(&windowClass);
}

TWinChart* TWinChart::Of(HWND window)
{
    wchar_t name[16] = {};
    // The user data of a foreign window could hold anything, so the class name is compared before
    // the pointer is read. A longer name is cut to 15 characters and still differs from
    // `ClassName`.
    if (window == nullptr || GetClassNameW(window, name, 16) == 0 || std::wstring(name) != ClassName)
        return nullptr;
    return reinterpret_cast<TWinChart*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void TWinChart::ShowDistribution(const TSimulationResult& result)
{
    HasSeries_ = false;
    Points_.clear();
    // `clear` keeps the capacity; shrinking asks for the old block to be given back before the new
    // points need theirs.
    Points_.shrink_to_fit();
    // Marked before the points are built, so the emptied chart is repainted even when building
    // them throws.
    InvalidateRect(Window_, nullptr, FALSE);
    try {
        Points_ = DistributionPoints(result.Histogram);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    HasSeries_ = true;
    // Kept apart from `Ranges_`, because zooming and panning change only the latter and a drag to
    // the left returns to this one.
    FullView_ = DataRanges(Points_);
    Ranges_ = FullView_;
}

void TWinChart::SetFont(HFONT font, UINT dpi)
{
    // Only the handle is stored and the chart does not delete it; the font must stay valid for as
    // long as the chart may paint or measure with it.
    Font_ = font;
    Dpi_ = dpi;
    InvalidateRect(Window_, nullptr, FALSE);
}

RECT TWinChart::PlotArea()
{
    RECT client;
    GetClientRect(Window_, &client);
    const HDC dc = GetDC(Window_);
    RECT plot;
    {
        // The same font as in `Paint`, since label widths decide the left margin. The inner scope
        // restores the old font while the device context is still held.
        const TSelected font(dc, Font_ != nullptr ? Font_ : GetStockObject(DEFAULT_GUI_FONT));
        plot = LayOut(dc, client, Ranges_, Dpi_).Plot;
    }
    ReleaseDC(Window_, dc);
    return plot;
}

double TWinChart::ValueX(int x, const RECT& plot) const
{
    // The inverse of `MapX`: with left 50, right 451 and a range of -1 to 1, pixel 250 gives -1 +
    // 200 / 400 * 2 = 0. The lower bound of 1 prevents a division by zero in a collapsed plot.
    const double width = std::max<LONG>(1, plot.right - 1 - plot.left);
    return Ranges_.MinX + (x - plot.left) / width * (Ranges_.MaxX - Ranges_.MinX);
}

double TWinChart::ValueY(int y, const RECT& plot) const
{
    const double height = std::max<LONG>(1, plot.bottom - 1 - plot.top);
    return Ranges_.MinY + (plot.bottom - 1 - y) / height * (Ranges_.MaxY - Ranges_.MinY);
}

void TWinChart::SetRanges(const TChartRanges& ranges)
{
    Ranges_ = ranges;
    InvalidateRect(Window_, nullptr, FALSE);
}

void TWinChart::ZoomTo(POINT from, POINT to)
{
    // One rectangle and the old ranges serve all four conversions; `SetRanges` comes last because
    // it changes what `ValueX` and `ValueY` return.
    const RECT plot = PlotArea();
    const auto [minX, maxX] = ZoomedSpan(ValueX(from.x, plot), ValueX(to.x, plot));
    const auto [minY, maxY] = ZoomedSpan(ValueY(from.y, plot), ValueY(to.y, plot));
    SetRanges({minX, maxX, minY, maxY});
}

void TWinChart::PanBy(int dx, int dy)
{
    // The content follows the mouse: moving right shows smaller values.
    const RECT plot = PlotArea();
    const double width = plot.right - plot.left, height = plot.bottom - plot.top;
    if (width <= 0 || height <= 0)
        return;
    // A move of 100 pixels in a plot 400 wide with a range of -1 to 1 shifts by -0.5, to -1.5 to
    // 0.5. Both ends get the same shift, so the zoom level stays. The vertical sign is opposite
    // because rows grow downwards.
    const double shiftX = -dx * (Ranges_.MaxX - Ranges_.MinX) / width;
    const double shiftY = dy * (Ranges_.MaxY - Ranges_.MinY) / height;
    SetRanges({Ranges_.MinX + shiftX, Ranges_.MaxX + shiftX, Ranges_.MinY + shiftY,
               Ranges_.MaxY + shiftY});
}

void TWinChart::Paint(HDC dc, const RECT& client)
{
    // Later steps cover earlier ones: background, grid with labels, area, axis lines, zoom
    // rectangle.
    const TSelected font(dc, Font_ != nullptr ? Font_ : GetStockObject(DEFAULT_GUI_FONT));
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const TLayout layout = LayOut(dc, client, Ranges_, Dpi_);
    const RECT& plot = layout.Plot;
    // Leaves before any pen or brush is created, so there is nothing to delete on this path.
    if (plot.right <= plot.left || plot.bottom <= plot.top)
        return;
    FillRect(dc, &plot, GetSysColorBrush(COLOR_WINDOW));

    const auto s = [this](int pixels) { return ScaledToDpi(pixels, Dpi_); };
    const int tick = s(4), labelGap = s(3);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const HPEN gridPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
    const HPEN axisPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    const HPEN blackPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    const HBRUSH navy = CreateSolidBrush(RGB(DistributionRed, DistributionGreen, DistributionBlue));

    // Grid lines and labels of the vertical axis.
    for (const double value : TickValues(Ranges_.MinY, Ranges_.MaxY, layout.Y)) {
        const int y = Pixel(MapY(value, Ranges_, plot));
        {
            const TSelected pen(dc, gridPen);
            MoveToEx(dc, plot.left, y, nullptr);
            LineTo(dc, plot.right, y);
        }
        const TSelected pen(dc, axisPen);
        MoveToEx(dc, plot.left - tick, y, nullptr);
        LineTo(dc, plot.left, y);
        const std::wstring label = Widen(TickText(value, layout.Y.Decimals));
        // The box reaches equally far above and below the tick, so DT_VCENTER puts the label's
        // middle at `y`. DT_NOCLIP lets text leave the box.
        RECT box{client.left, y - 100, plot.left - tick - labelGap, y + 100};
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &box,
                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    // And of the horizontal one.
    for (const double value : TickValues(Ranges_.MinX, Ranges_.MaxX, layout.X)) {
        const int x = Pixel(MapX(value, Ranges_, plot));
        {
            const TSelected pen(dc, gridPen);
            MoveToEx(dc, x, plot.top, nullptr);
            LineTo(dc, x, plot.bottom);
        }
        const TSelected pen(dc, axisPen);
        MoveToEx(dc, x, plot.bottom, nullptr);
        LineTo(dc, x, plot.bottom + tick);
        const std::wstring label = Widen(TickText(value, layout.X.Decimals));
        RECT box{x - 200, plot.bottom + tick + labelGap, x + 200, client.bottom};
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &box,
                  DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }

    // The area, its outline and the drop lines, clipped to the plot area.
    if (HasSeries_ && !Points_.empty()) {
        // The clipping keeps a zoomed area out of the margins. It is undone by RestoreDC, as the
        // axis lines at the plot's edges are drawn without it.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, plot.left, plot.top, plot.right, plot.bottom);
        const int baseline = plot.bottom - 1;
        std::vector<POINT> outline;
        // Two extra corners on the baseline close the area: three points give five vertices.
        outline.reserve(Points_.size() + 2);
        outline.push_back({Pixel(MapX(Points_.front().X, Ranges_, plot)), baseline});
        for (const TChartPoint& point : Points_)
            outline.push_back({Pixel(MapX(point.X, Ranges_, plot)), Pixel(MapY(point.Y, Ranges_, plot))});
        outline.push_back({Pixel(MapX(Points_.back().X, Ranges_, plot)), baseline});
        {
            const TSelected pen(dc, blackPen);
            const TSelected brush(dc, navy);
            Polygon(dc, outline.data(), static_cast<int>(outline.size()));
            // Skips the two baseline corners. LineTo leaves out its end pixel, hence `baseline +
            // 1` to reach the baseline itself.
            for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
                MoveToEx(dc, outline[i].x, outline[i].y, nullptr);
                LineTo(dc, outline[i].x, baseline + 1);
            }
        }
        RestoreDC(dc, saved);
    }

    // The axis lines over everything.
    {
        const TSelected pen(dc, axisPen);
        MoveToEx(dc, plot.left, plot.top, nullptr);
        LineTo(dc, plot.left, plot.bottom);
        LineTo(dc, plot.right, plot.bottom);
    }

    if (Zooming_) {
        // A rectangle's right and bottom edges are exclusive, so 1 is added to include the pixel
        // under the mouse. DrawFocusRect inverts pixels, which needs no erasing here because
        // everything beneath was just redrawn.
        RECT band{std::min(ZoomStart_.x, ZoomEnd_.x), std::min(ZoomStart_.y, ZoomEnd_.y),
                  std::max(ZoomStart_.x, ZoomEnd_.x) + 1, std::max(ZoomStart_.y, ZoomEnd_.y) + 1};
        DrawFocusRect(dc, &band);
    }

    DeleteObject(navy);
    DeleteObject(blackPen);
    DeleteObject(axisPen);
    DeleteObject(gridPen);
}

LRESULT CALLBACK TWinChart::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* chart = new (std::nothrow) TWinChart(window);
        // Returning FALSE from WM_NCCREATE makes the window's creation fail, so no exception has
        // to cross the system's call.
        if (chart == nullptr)
            return FALSE;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(chart));
    }
    auto* chart = reinterpret_cast<TWinChart*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages can arrive before WM_NCCREATE, when no object is attached yet.
    if (chart == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Detached before deletion, so `Of` and any later message find nullptr instead of a dead
        // object.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete chart;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return chart->Handle(message, wParam, lParam);
}

LRESULT TWinChart::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Signed extraction matters: during a captured drag the mouse may be left of or above the
    // window, with negative coordinates. Only the mouse messages use this value.
    const POINT position{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // painted whole, without flicker
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(Window_, &paint);
        RECT client;
        GetClientRect(Window_, &client);
        // Drawn off screen first, then copied at once.
        const HDC buffer = CreateCompatibleDC(dc);
        // At least one pixel each way, for a window with an empty client area.
        const HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right),
                                                      std::max<LONG>(1, client.bottom));
        if (buffer != nullptr && bitmap != nullptr) {
            const HGDIOBJ old = SelectObject(buffer, bitmap);
            Paint(buffer, client);
            BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
            // The bitmap has to be out of the device context before it can be deleted.
            SelectObject(buffer, old);
        } else {
            Paint(dc, client);
        }
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        if (buffer != nullptr)
            DeleteDC(buffer);
        EndPaint(Window_, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const RECT plot = PlotArea();
        if (PtInRect(&plot, position)) {
            Zooming_ = true;
            ZoomStart_ = ZoomEnd_ = position;
            // With the capture, moves and the button's release still arrive when the mouse leaves
            // the window.
            SetCapture(Window_);
        }
        return 0;
    }
    case WM_RBUTTONDOWN:
        Panning_ = true;
        PanLast_ = position;
        SetCapture(Window_);
        return 0;
    case WM_MOUSEMOVE:
        if (Zooming_) {
            const RECT plot = PlotArea();
            ZoomEnd_ = {std::clamp(position.x, plot.left, plot.right - 1),
                        std::clamp(position.y, plot.top, plot.bottom - 1)};
            InvalidateRect(Window_, nullptr, FALSE);
        } else if (Panning_) {
            const int dx = position.x - PanLast_.x, dy = position.y - PanLast_.y;
            PanLast_ = position;
            if (HasSeries_ && (dx != 0 || dy != 0))
                PanBy(dx, dy);
        }
        return 0;
    case WM_LBUTTONUP:
        if (Zooming_) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that case then
            // finds no zoom to cancel. The capture stays while the other button still pans.
            Zooming_ = false;
            const RECT plot = PlotArea();
            const POINT end{std::clamp(position.x, plot.left, plot.right - 1),
                            std::clamp(position.y, plot.top, plot.bottom - 1)};
            const int minimum = ScaledToDpi(MinimumDrag, Dpi_);
            const int dx = end.x - ZoomStart_.x, dy = end.y - ZoomStart_.y;
            // At 96 dpi the minimum is 4: a `dx` of 3 does nothing, -10 restores the full view
            // whatever `dy` is, and 10 zooms only if `dy` is also at least 4 up or down.
            if (HasSeries_ && std::abs(dx) >= minimum) {
                if (dx < 0)
                    SetRanges(FullView_);
                else if (std::abs(dy) >= minimum)
                    ZoomTo(ZoomStart_, end);
            }
            InvalidateRect(Window_, nullptr, FALSE);
            if (!Panning_)
                ReleaseCapture();
        }
        return 0;
    case WM_RBUTTONUP:
        if (Panning_) {
            Panning_ = false;
            if (!Zooming_)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window cancels the drag without zooming; the repaint
        // removes the rectangle.
        if (Zooming_ || Panning_) {
            Zooming_ = Panning_ = false;
            InvalidateRect(Window_, nullptr, FALSE);
        }
        return 0;
    default:
        return DefWindowProcW(Window_, message, wParam, lParam);
    }
}
