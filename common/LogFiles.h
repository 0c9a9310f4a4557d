// The launcher's own log files: the name of each run's log (common/RunLogName.h names every file
// of a run), which old ones go, and whether a log file that was opened may be written through.
// Platform-free.
//
//   ScrivoSetup_20261218_093012_4242.log               a run's log (local start time, process id)
//   ScrivoSetup_20261218_093012_4242_2.log             the same, when that name was taken
//   ScrivoSetup_20261218_093012_4242_row3_removal.log  the Installer's log of a removal
#pragma once

#include "common/RunLogName.h"
#include "framework/PtrArray.h"
#include "framework/String.h"

// How many runs' files the temporary folder keeps: the newest.
constexpr int RUN_LOGS_KEPT = 20;

// The name of a run's log; `attempt` above 0 when the plain name was taken ("_<attempt>" after
// the process id).
CString RunLogName(const RunStamp& stamp, int attempt);

// Whether `name` is one of the launcher's own log files: exactly "ScrivoSetup_", eight digits,
// "_", six digits, "_", the process id's digits, then an ending that the launcher gives a run's
// files (IsRunFileEnding). Its run, "YYYYMMDD_HHMMSS_" and the process
// id in ten digits, goes to `run`: runs sort by it, the oldest first.
[[nodiscard]] bool RunLogRun(const char* name, CString& run);

// The run of the `kept`-th newest run that the log files `names` (of one folder) belong to; the
// files of older runs go. Empty when they belong to `kept` runs or fewer: nothing goes.
CString OldestKeptRun(const COwnedPtrArray<CString>& names, int kept);

// The files among `names` (of one folder) that go when the run whose log is named `own` starts:
// those of the runs older than the `kept` newest before it. Only the launcher's own names count
// (RunLogRun), and never one dated after the run's own start (a clock put back, or names planted
// to push the real logs out); the run's own files stay. None when `own` is no run's log.
void ChooseOldRunLogs(const COwnedPtrArray<CString>& names, const char* own, int kept,
                      COwnedPtrArray<CString>& old);

// Why a log file that was opened is not written through, from what the system says of it.
enum class LogFileRefusal {
    None,
    ReparsePoint, // a symbolic link, a junction, a mount point or another reparse point
    Folder,
    HardLinks, // more than one name: writing it would change the file under another name too
    Device,    // a console, a pipe, a port or another device
    Elsewhere, // the system resolves it to another file (a link that shows no reparse point)
};
// The system's file attributes that the decision reads (FILE_ATTRIBUTE_).
constexpr unsigned long LOG_ATTRIBUTE_DIRECTORY = 0x10;
constexpr unsigned long LOG_ATTRIBUTE_REPARSE_POINT = 0x400;
LogFileRefusal RefusalOfOpenedLog(unsigned long attributes, unsigned long links);
// Whether the full path `path` (as GetFullPathName makes it, UTF-8) names a device rather than a
// file on a drive or a share: "\\.\" or "\\?\" followed by anything but "X:\" or "UNC\" (a
// pipe, "\\.\NUL", "\\.\CON", which "NUL" and "C:\logs\con" become). Such a path is never
// opened: a pipe server would see the launcher connect.
bool NamesADevice(const char* path);
// Whether `resolved`, the path the system resolves an opened file to, is the file `name` in the
// folder that the system resolves to `resolvedFolder` (both as GetFinalPathNameByHandle answers,
// with or without "\\?\" or "\\?\UNC\"), case ignored for ASCII letters.
bool IsResolvedPathOf(const char* resolved, const char* resolvedFolder, const char* name);
// How the refusal reads in a trace line: "it is a symbolic link, a junction or another reparse
// point", ...; empty for None.
const char* LogFileRefusalText(LogFileRefusal refusal);
