// The planner's arrangement for small and scaled screens.
//
// `ArrangeForSmallScreens` rebuilds the top of the form into splitters:
// the inputs and the results each sit in a scroll area, side by side, and
// the charts below them, so that no field, button or figure is ever cut
// off, however small the window is made; the charts shrink to a small
// minimum, and the buttons below wrap onto a second row when the window
// is narrow. `FitIntoScreen` keeps a top-level window within its screen's
// available area. Both only move and size widgets; no input, text or
// connection changes.
#pragma once

class QWidget;
class TPlannerWindow;

void ArrangeForSmallScreens(TPlannerWindow& window);
// Shrinks a top-level `window` (and moves it) so that it lies within the
// available area of its screen; a child widget is left as it is.
void FitIntoScreen(QWidget& window);
