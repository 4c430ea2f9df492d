// The planner's inputs, chart tab and size, kept between starts.
//
// `SavePlannerSettings` writes into the application's QSettings what the
// user sees: the text of every input field (also one that is not usable
// yet), the rows of the rare pictures' table, the ordering choice, the
// chart tab shown and, for a planner that is a window of its own, its
// geometry. `RestorePlannerSettings` puts back whatever was saved and
// leaves everything else at the form's defaults; a value that no longer
// fits (a tab that is gone) is ignored.
#pragma once

class TPlannerWindow;

void SavePlannerSettings(const TPlannerWindow& window);
void RestorePlannerSettings(TPlannerWindow& window);
