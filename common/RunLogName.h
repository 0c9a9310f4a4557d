// The names of the files a run leaves for whoever reads what happened: "ScrivoSetup_", the
// run's start (local time) and its process id, then what the file is: ".log" for the run's own
// log, "_row3_removal.log" for the Installer's account of a removal, "_row3_install.log" for its
// account of a setup's installation. Platform-free.
#pragma once

#include "framework/String.h"

struct RunStamp {
    int year, month, day, hour, minute, second;
    unsigned long pid;
};

// "ScrivoSetup_20261218_093012_1234" followed by `what`.
CString RunFileName(const RunStamp& stamp, const char* what);

// What follows a run's file name for the Installer's log of the removal of catalog row `row`
// ("_row3_removal.log"), and of the old Babel engine's ("_babel_removal.log").
CString RowRemovalLogSuffix(int row);
// What follows it for the Installer's log of the installation of row `row`, which the row's
// setup is told to write ("_row3_install.log").
CString RowInstallLogSuffix(int row);
constexpr const char* BABEL_REMOVAL_LOG_SUFFIX = "_babel_removal.log";

// Whether `ending`, what follows the process id in a file's name, is one that the launcher gives
// a run's files: ".log" (the run's own log), "_row<N>_removal.log", "_babel_removal.log" and
// "_row<N>_install.log", each
// also after "_<attempt>" when the run's log took the next free name (case ignored). The one list
// of the files that belong to a run: the clean-up of old runs removes these, nothing else.
bool IsRunFileEnding(const char* ending);
