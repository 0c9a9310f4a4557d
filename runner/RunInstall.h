// The start of one component setup.
#pragma once

#include <windows.h>

#include "framework/Handle.h"
#include "runner/CommandLine.h"

class CSetupState;
class IRunUser;

// Starts row `index`'s setup program below `launcherFolder` with its command line for `ui`, shown
// normally and without waiting for it; before the core's first installation, removes the old
// Babel engine with the Installer's user interface owned by the user's window. 1 when the setup was
// started, with the tick count of its start in `startTick` and, when `pProcess` is given, its
// process there; 0 when nothing may be started, it could not be started, or the run is to end.
int RunInstall(const CSetupState& state, int index, const char* launcherFolder, SetupUi ui,
               const IRunUser& user, DWORD& startTick, UniqueHandle* pProcess = nullptr);

// Whether the setup program that row `index`'s command line would start (for a multi-language
// row, that of the run's language) is a file on the medium at this moment; the launcher folder
// is given with its trailing backslash. The medium can lose a file after its check at the start
// of the run: asked before an installed copy is removed, so that nothing is removed whose setup
// cannot then be started. False, with a trace line naming the file, when it is not there; false
// without one when the row has no command line at all (see BuildSetupCommandLine).
bool SetupProgramExists(const CSetupState& state, int index, const char* launcherFolder);

// Whether the old Babel engine, which the core's first installation removes, is installed now.
bool IsOldBabelInstalled();
