// The start of one component setup, through the machine's processes (state/Machine.h).
// Platform-free.
#pragma once

#include <cstdint>

#include "detection/CommandLine.h"

class CSetupState;
class IFiles;
class IRunUser;
struct RunMachine;

// Starts row `index`'s setup program below `launcherFolder` with its command line for `ui`, shown
// normally and without waiting for it; before the core's first installation, removes the old
// Babel engine with the Installer's user interface (none when nobody is at the screen), its log
// named after `runFileStem` (detection/Removal.h). 1 when the setup was started, with the tick
// count of its start in `startTick` and its process in `process`; 0 when nothing may be started,
// it could not be started, or the run is to end.
int RunInstall(const RunMachine& machine, const CSetupState& state, int index,
               const char* launcherFolder, SetupUi ui, const IRunUser& user,
               const char* runFileStem, std::uint32_t& startTick, unsigned& process);

// Whether the setup program that row `index`'s command line would start (for a multi-language
// row, that of the run's language) is a file on the medium at this moment; the launcher folder
// is given with its trailing backslash. The medium can lose a file after its check at the start
// of the run: asked before an installed copy is removed, so that nothing is removed whose setup
// cannot then be started. False, with a trace line naming the file, when it is not there; false
// without one when the row has no command line at all (see BuildSetupCommandLine).
bool SetupProgramExists(IFiles& files, int nLanguage, int index, const char* launcherFolder);
