// The summary of a run, from the launcher's own trace lines. The launcher's report lines
// (common/RunReport.h) give how the run ended, the boxes and dialogs shown with their texts and
// answers, the products found, the removals and the language, each setup's exit code and the
// restarts they asked for; its package lines give each package started, when, and whether and
// when its completion signal came back. A log of a
// launcher that writes no report lines gets what its other lines tell. Free of Win32.
#pragma once

#include <string>
#include <utility>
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

// What each launcher's own part of a log says of its end, by process: a FILE that several
// launchers appended to has one per run.
using RecordingEnds = std::vector<std::pair<unsigned long, RecordingEnd>>;

// `records` in the order they arrived; texts of other programs (pkgping's) may be among them.
// `timed`: the records carry the times they arrived (bare texts carry none). `ends`: the ends of
// the launchers' own parts; a launcher without one has `end`, the log's.
std::string SummarizeRun(const std::vector<TraceRecord>& records, bool timed = true,
                         const RecordingEnd& end = RecordingEnd(),
                         const RecordingEnds& ends = RecordingEnds());
// The summary of a log read back, run by run.
std::string SummarizeLog(const ParsedLog& parsed);

// Why `bytes` (the file `name`) cannot be summarised, in a sentence that says what it is as far
// as that is known (empty, a Windows Installer's log, some other text); empty when it is a log of
// the launcher or of the viewer, or the bare texts that --raw writes. `parsed`: ParseLog's
// reading of it, `isLog` its answer.
std::string NotARunLog(const std::string& name, const std::string& bytes, bool isLog,
                       const ParsedLog& parsed);
