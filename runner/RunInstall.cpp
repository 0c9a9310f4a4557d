// RunInstall: starts one component setup with its command line, after removing the old Babel
// engine before a first installation of the Acapela core.
#include "runner/RunInstall.h"

#include <utility>

#include "common/Path.h"
#include "common/Trace.h"
#include "detection/Removal.h"
#include "detection/WindowsInstaller.h"
#include "framework/Handle.h"
#include "runner/CommandLine.h"
#include "state/RunUser.h"
#include "state/SetupState.h"

namespace {

// The Acapela core replaces the old Babel engine; a machine that has it gets it removed, with
// the Installer's basic UI (none when nobody is at the screen) and its log beside the run's,
// before the core's first installation. A failed removal does not stop the launch.
void RemoveOldBabelEngine(const CSetupState& state, const IRunUser& user) {
    if (!IsOldBabelInstalled())
        return;
    TraceMessage("Old Babel is installed -- uninstalling\n");
    const int bUninstallSuccess =
        UninstallOldBabel(user.Owner(), RemovalUiFor(user), state.m_strRunFileStem);
    TraceMessage("bUninstallSuccess = %d\n", bUninstallSuccess);
}

// Starts the command line as it is, window shown normally, without waiting for the setup; its
// process goes to `pProcess` when given.
bool StartSetupProgram(const CString& commandLine, UniqueHandle* pProcess) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    // CreateProcessA may write to the buffer it is given.
    CString buffer(commandLine);
    if (!CreateProcessA(nullptr, buffer.GetBuffer(buffer.GetLength()), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process)) {
        TraceMessage("CMainFrame::RunInstall> CreateProcess failed, error %lu\n", GetLastError());
        return false;
    }
    UniqueHandle processHandle(process.hProcess);
    UniqueHandle threadHandle(process.hThread);
    if (pProcess)
        *pProcess = std::move(processHandle);
    return true;
}

} // namespace

bool IsOldBabelInstalled() {
    int major = 0;
    int minor = 0;
    int build = 0;
    return FindExistingInstallations(BABEL_PRODUCT_CODE, major, minor, build, nullptr, 0, nullptr,
                                     0) != 0;
}

bool SetupProgramExists(const CSetupState& state, int index, const char* launcherFolder) {
    CString path;
    if (!SetupProgramPath(state, index, launcherFolder, path))
        return false;
    // A folder of that name starts nothing.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    TraceMessage("SetupProgramExists> setup program of package %d not on the medium: %s\n", index,
                 path.c_str());
    return false;
}

int RunInstall(const CSetupState& state, int index, const char* launcherFolder, SetupUi ui,
               const IRunUser& user, DWORD& startTick, UniqueHandle* pProcess) {
    CString commandLine;
    if (!BuildSetupCommandLine(state, index, launcherFolder, ui, commandLine))
        return 0;
    if (index == COMPONENT_ACAPELA_CORE && !state.m_Components[COMPONENT_ACAPELA_CORE].bInstalled) {
        RemoveOldBabelEngine(state, user);
        // The removal's window runs messages: the run may have been closed meanwhile.
        if (user.IsCloseRequested())
            return 0;
    }
    TraceMessage("Command line: %s\n", commandLine.c_str());
    // A setup that cannot be started would never send its completion signal: the run would
    // wait for the watchdog. Answering 0 lets the caller report the component and end the run.
    // A completion signal posted before this moment is not this setup's.
    startTick = GetTickCount();
    return StartSetupProgram(commandLine, pProcess) ? 1 : 0;
}
