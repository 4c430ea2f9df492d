// TWinChart: the distribution chart as a Windows control, drawn with GDI.
//
// It shows the points of presentation/distribution_points.h as one navy
// area with a black 1-pixel outline, bounded below by the bottom edge of
// the plot area, and a black 1-pixel drop line from every point down to that
// edge. Both axes carry round ticks (presentation/tick_steps.h) with
// labels; there is no title, legend or axis title. The plot area has the
// system's window colour, the rest the form colour. Before the first
// series, and for a series without points, both axes run from -1 to 1.
//
// Mouse tools, as in the Linux window: dragging with the left button from
// left to right zooms to the rectangle dragged open (clipped to the plot
// area, never narrower than `SmallestSpan`); a drag from right to left
// restores the ranges the series arrived with; dragging with the right
// button pans. Both do nothing while the chart holds no series. The control
// takes no keyboard focus.
//
// `ShowDistribution` replaces the series: the old one is gone before the
// new one is built, so when memory runs out the chart holds none. The chart
// is only marked for repainting; it is painted when the message loop runs.
#pragma once

#include "core/simulation/simulation_types.h"
#include "core/windows_api.h"
#include "presentation/distribution_points.h"

#include <vector>

class TWinChart {
public:
    static constexpr const wchar_t* ClassName = L"TChart";

    // Registers the window class once per process.
    static void Register(HINSTANCE instance);
    // The chart object of a chart window; nullptr for any other window.
    static TWinChart* Of(HWND window);

    void ShowDistribution(const TSimulationResult& result);

    bool HasSeries() const { return HasSeries_; }
    const std::vector<TChartPoint>& Points() const { return Points_; }
    const TChartRanges& Ranges() const { return Ranges_; }
    // The plot area in client coordinates, as last laid out.
    RECT PlotArea();

    void SetFont(HFONT font, UINT dpi);

private:
    explicit TWinChart(HWND window) : Window_(window) {}
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void Paint(HDC dc, const RECT& client);
    // The chart's value at a client position.
    double ValueX(int x, const RECT& plot) const;
    double ValueY(int y, const RECT& plot) const;
    void SetRanges(const TChartRanges& ranges);
    void ZoomTo(POINT from, POINT to);
    void PanBy(int dx, int dy);

    HWND Window_;
    HFONT Font_ = nullptr;
    UINT Dpi_ = USER_DEFAULT_SCREEN_DPI;
    bool HasSeries_ = false;
    std::vector<TChartPoint> Points_;
    TChartRanges Ranges_;
    TChartRanges FullView_;
    bool Zooming_ = false;
    POINT ZoomStart_{}, ZoomEnd_{};
    bool Panning_ = false;
    POINT PanLast_{};
};
