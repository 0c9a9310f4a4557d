/*
 * Starts a program from its argument list, first with the plain process call and, only when
 * Windows reports that elevation is required, again through the shell's "runas" verb. Both calls
 * come in through ProcessStartCalls, so a caller can replace them. The result holds either the
 * process handle and id or the error code.
 */
#include "tools/traceview/Launch.h"

#include <objbase.h>

#include "tools/traceview/LogFormat.h"
#include "tools/traceview/SystemLibraries.h"

const ProcessStartCalls kSystemStartCalls = {CreateProcessA, ShellExecuteExA};

namespace {

// ERROR_ELEVATION_REQUIRED, which the XP-level headers do not declare.
constexpr DWORD kElevationRequired = 740;

// The shell may hand the start to COM objects: the thread is in an apartment meanwhile.
class ComScope {
  public:
    ComScope()
        : m_initialized(SUCCEEDED(
              CoInitializeExFromSystem(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComScope() {
        if (m_initialized)
            CoUninitializeFromSystem();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    bool m_initialized;
};

StartedProgram StartElevated(const std::vector<std::string>& run, const ProcessStartCalls& calls) {
    StartedProgram started;
    started.throughRunAs = true;
    // The shell takes the program and its arguments apart, so `run` needs at least its first
    // element, the program.
    const std::string parameters =
        JoinCommandLine(std::vector<std::string>(run.begin() + 1, run.end()));
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    // Without this flag the shell returns no process handle to wait on.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "runas";
    info.lpFile = run[0].c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    const ComScope com;
    if (!calls.shellExecute(&info) || !info.hProcess) {
        started.error = GetLastError();
        return started;
    }
    started.process.reset(info.hProcess);
    started.pid = GetProcessId(info.hProcess);
    return started;
}

} // namespace

StartedProgram StartProgram(const std::vector<std::string>& run, const ProcessStartCalls& calls) {
    // Not const: CreateProcessA takes a writable command line. The program is its first part, as
    // no separate name is passed.
    std::string commandLine = JoinCommandLine(run);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!calls.createProcess(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process)) {
        // Read at once, before another call can overwrite it.
        const DWORD error = GetLastError();
        if (error == kElevationRequired)
            return StartElevated(run, calls);
        StartedProgram failed;
        failed.error = error;
        return failed;
    }
    StartedProgram started;
    UniqueHandle thread(process.hThread);
    started.process.reset(process.hProcess);
    started.pid = process.dwProcessId;
    return started;
}
