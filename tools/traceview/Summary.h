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

// What a log says of its own end, when it was written to the end: when the recording ended
// (its "Duration") and how the program ended ("Exit code"). A log still being written (the
// launcher's own, of a run that goes on) has neither.
struct RecordingEnd {
    bool bDurationKnown = false;
    unsigned long durationMs = 0;
    bool bExitCodeKnown = false;
    unsigned long exitCode = 0;
};
// The end that the fields after a log's records give ("Exit code", "Duration").
RecordingEnd RecordingEndOf(const std::vector<LogField>& endFields);

// `records` in the order they arrived; texts of other programs (pkgping's) may be among them.
// `timed`: the records carry the times they arrived (bare texts carry none).
std::string SummarizeRun(const std::vector<TraceRecord>& records, bool timed = true,
                         const RecordingEnd& end = RecordingEnd());
