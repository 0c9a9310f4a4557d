// RunInstall: starts one component setup with its command line, after removing the old Babel
// engine before a first installation of the Acapela core.
#include "runner/RunInstall.h"

#include "common/RunReport.h"
#include "common/Trace.h"
#include "detection/CommandLine.h"
#include "detection/Removal.h"
#include "detection/Survey.h"
#include "state/Machine.h"
#include "state/RunUser.h"

namespace {

// The Acapela core replaces the old Babel engine; a machine that has it gets it removed, with
// the Installer's basic UI (none when nobody is at the screen) and its log beside the run's,
// before the core's first installation. A failed removal does not stop the launch. True when a
// removal was tried.
bool RemoveOldBabelEngine(const RunMachine& machine, const IRunUser& user,
                          const char* runFileStem) {
    if (!IsOldBabelInstalled(machine.installer))
        return false;
    TraceMessage("Old Babel is installed -- uninstalling\n");
    const int bUninstallSuccess = UninstallOldBabel(machine, RemovalUiFor(user), runFileStem);
    TraceMessage("bUninstallSuccess = %d\n", bUninstallSuccess);
    return true;
}

} // namespace

bool MakeInstallLog(IFiles& files, const char* path, int index) {
    CString why;
    if (MakeInstallerLogFile(files, path, why)) {
        TraceMessage(REPORT_INSTALL_LOG, index, path);
        return true;
    }
    TraceMessage(REPORT_INSTALL_NO_LOG, index, why.c_str());
    return false;
}

bool SetupProgramExists(IFiles& files, int nLanguage, int index, const char* launcherFolder) {
    CString path;
    if (!SetupProgramPath(nLanguage, index, launcherFolder, path))
        return false;
    // A folder of that name starts nothing.
    if (files.IsFile(path))
        return true;
    TraceMessage("SetupProgramExists> setup program of package %d not on the medium: %s\n", index,
                 path.c_str());
    return false;
}

bool RunInstall(const RunMachine& machine, const char* commandLine, bool removeOldBabelEngine,
                const IRunUser& user, const char* runFileStem, std::uint32_t& startTick,
                unsigned& process, CFunctionRef<bool()> mayStart) {
    if (removeOldBabelEngine) {
        const bool removed = RemoveOldBabelEngine(machine, user, runFileStem);
        // The removal's window runs messages: the run may have been closed meanwhile.
        if (user.IsCloseRequested() || (removed && !mayStart()))
            return false;
    }
    TraceMessage("Command line: %s\n", commandLine);
    // A setup that cannot be started would never send its completion signal: the run would
    // wait for the watchdog. Answering false lets the caller report the component and end the
    // run. A completion signal posted before this moment is not this setup's.
    startTick = machine.clock.Ticks();
    return machine.processes.Start(commandLine, process);
}
