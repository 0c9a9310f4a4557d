// The summary of a run, from the launcher's own trace lines. The launcher's report lines
// (common/RunReport.h) give how the run ended, the boxes and dialogs shown with their texts and
// answers, the products found, the removals and the language, each setup's exit code and the
// restarts they asked for; its package lines give each package started, when, and whether and
// when its completion signal came back. A log of a
// launcher that writes no report lines gets what its other lines tell. Free of Win32.
#pragma once

#include <string>
#include <vector>

#include "tools/traceview/LogFormat.h"

// `records` in the order they arrived; texts of other programs (pkgping's) may be among them.
// `timed`: the records carry the times they arrived (bare texts carry none).
std::string SummarizeRun(const std::vector<TraceRecord>& records, bool timed = true);
