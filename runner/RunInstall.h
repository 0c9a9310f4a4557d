// The start of one component setup, through the machine's processes (state/Machine.h).
// Platform-free.
#pragma once

#include <cstdint>

#include "framework/FunctionRef.h"

class IFiles;
class IRunUser;
struct RunMachine;

// Starts a component setup with `commandLine` (plan/PackageStep.h builds it), shown normally and
// without waiting for it. With `removeOldBabelEngine` (before the core's first installation),
// first removes the old Babel engine where there is one, with the Installer's user interface
// (none when nobody is at the screen), its log named after `runFileStem` (detection/Removal.h).
// True when the setup was started, with the tick count of its start in `startTick` and its
// process in `process`; false when it could not be started or the run is to end. After the old
// engine's removal `mayStart` is asked whether the start may follow (the run waits in it while
// another installation has taken the Installer meanwhile): false answers false.
[[nodiscard]] bool RunInstall(
    const RunMachine& machine, const char* commandLine, bool removeOldBabelEngine,
    const IRunUser& user, const char* runFileStem, std::uint32_t& startTick, unsigned& process,
    CFunctionRef<bool()> mayStart = [] { return true; });

// The file `path` (InstallLogPath) for the Installer's log of row `index`'s installation, made
// new here, as a removal's is (detection/Removal.h): a file of that name that someone else made
// in a folder every user can write is never named. True, with the file named on the trace, when
// it was made; false, with the reason on the trace, when there is none.
[[nodiscard]] bool MakeInstallLog(IFiles& files, const char* path, int index);

// Whether the setup program that row `index`'s command line would start (for a multi-language
// row, that of the run's language) is a file on the medium at this moment; the launcher folder
// is given with its trailing backslash. The medium can lose a file after its check at the start
// of the run: asked before an installed copy is removed, so that nothing is removed whose setup
// cannot then be started. False, with a trace line naming the file, when it is not there; false
// without one when the row has no command line at all (see BuildSetupCommandLine).
bool SetupProgramExists(IFiles& files, int nLanguage, int index, const char* launcherFolder);
