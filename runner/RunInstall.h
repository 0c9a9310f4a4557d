// The start of one component setup.
#pragma once

#include <windows.h>

#include "framework/Handle.h"

class CSetupState;
class IRunUser;

// Starts row `index`'s setup program below `launcherFolder` with its command line, shown normally
// and without waiting for it; before the core's first installation, removes the old Babel engine
// with the Installer's user interface owned by the user's window. 1 when the setup was started,
// with the tick count of its start in `startTick` and, when `pProcess` is given, its process
// there; 0 when nothing may be started, it could not be started, or the run is to end.
int RunInstall(const CSetupState& state, int index, const char* launcherFolder,
               const IRunUser& user, DWORD& startTick, UniqueHandle* pProcess = nullptr);
