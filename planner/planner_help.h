// The planner's short German help: what its figures and inputs mean.
//
// `PlannerHelpHtml` explains Standardabweichung, Median, Quantil, "±",
// Durchgänge, Startwert and whom "Sammler, die tauschen" counts.
// `ShowPlannerHelp` opens it in a window of its own next to `parent` (one
// at a time: a second call raises the first). `InstallPlannerHelp` gives
// the planner its "?" button and F1; F1 belongs to the planner only while
// it is a window of its own, because inside the collector's window the
// menu's F1 leads here when the planning page is shown.
#pragma once

#include <QString>

class QWidget;
class TPlannerWindow;

QString PlannerHelpHtml();
// The help window, already shown; its object name is "PlannerHelp".
QWidget* ShowPlannerHelp(QWidget& parent);
void InstallPlannerHelp(TPlannerWindow& window);
