// The component setups' processes on Windows: started detached, their ends looked at.
#include "runner/WindowsProcesses.h"

#include <windows.h>

#include <utility>

#include "common/Trace.h"
#include "framework/String.h"

bool CWindowsProcesses::Start(const char* commandLine, unsigned& process) {
    Held* free = Find(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started = {};
    // CreateProcessA may write to the buffer it is given.
    CString buffer(commandLine);
    if (!CreateProcessA(nullptr, buffer.GetBuffer(buffer.GetLength()), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &started)) {
        TraceMessage("CMainFrame::RunInstall> CreateProcess failed, error %lu\n", GetLastError());
        return false;
    }
    UniqueHandle processHandle(started.hProcess);
    const UniqueHandle threadHandle(started.hThread);
    process = started.dwProcessId;
    // With no place left the setup runs all the same; only its end is not seen.
    if (free) {
        free->id = started.dwProcessId;
        free->handle = std::move(processHandle);
    }
    return true;
}

bool CWindowsProcesses::HasEnded(unsigned process, unsigned long& exitCode) {
    Held* held = process ? Find(process) : nullptr;
    if (!held || WaitForSingleObject(held->handle.get(), 0) != WAIT_OBJECT_0)
        return false;
    DWORD code = ERROR_SUCCESS;
    GetExitCodeProcess(held->handle.get(), &code);
    exitCode = code;
    return true;
}

void CWindowsProcesses::Release(unsigned process) {
    if (Held* held = process ? Find(process) : nullptr) {
        held->id = 0;
        held->handle.reset();
    }
}

CWindowsProcesses::Held* CWindowsProcesses::Find(unsigned process) {
    for (Held& held : m_held) {
        if (held.id == process)
            return &held;
    }
    return nullptr;
}
