// Helpers for the tests that drive the Windows window through its messages,
// as the system would deliver a user's typing, keys and clicks.
#pragma once

#include "core/windows_api.h"
#include "presentation/distribution_points.h"

#include <string>
#include <vector>

// Posts the characters as typed, one WM_CHAR each.
void TypeInto(HWND control, const std::wstring& text);
// Posts Enter going down (again, as a held key repeats it) and up.
void EnterDown(HWND control, bool repeat = false);
void EnterUp(HWND control);
// Posts a click on a button.
void Click(HWND button);

// A control's text as UTF-8.
std::string TextOf(HWND control);
// The memo's lines: a final line break ends the last line and starts none.
std::vector<std::string> LinesOf(HWND memo);
// A text file's lines, UTF-8, without line breaks.
std::vector<std::string> FileLines(const std::string& path);
// The points that the report's histogram lines ("n Tüten: c mal") give.
std::vector<TChartPoint> PointsOfReport(const std::vector<std::string>& report);

// Sets the thread's state of the Shift key, as if it were held or not.
void HoldShift(bool held);
