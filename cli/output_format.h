// How a command writes its results to standard output.
#pragma once

enum class TOutputFormat {
    Text,  // the German lines, as the window's report
    Csv,   // a header line, then one row per value; decimal point
    Json,  // one object; decimal point
};
