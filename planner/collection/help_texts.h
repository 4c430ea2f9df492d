// The German texts of "Hilfe → Hilfe" and "Hilfe → Über": what the window
// does and the terms it uses, in a collector's words.
#pragma once

#include <QString>

QString HelpHtml();
QString AboutHtml();
