// Opening the message filter for the window protocol.
#include "launcher/MessageFilter.h"

#include "common/FunctionLookup.h"
#include "common/Trace.h"
#include "common/WindowProtocol.h"

namespace {

// The filter actions, which the XP-level headers do not declare.
constexpr DWORD FILTER_ALLOW = 1; // MSGFLT_ALLOW, per window
constexpr DWORD FILTER_ADD = 1;   // MSGFLT_ADD, per process

using ChangeWindowMessageFilterExFn = BOOL(WINAPI*)(HWND window, UINT message, DWORD action,
                                                    void* status);
using ChangeWindowMessageFilterFn = BOOL(WINAPI*)(UINT message, DWORD action);

constexpr UINT kProtocolMessages[] = {WM_PACKAGEDONE, WM_STARTSETUP};

} // namespace

FARPROC LookUpUser32(const char* name) {
    return GetProcAddress(GetModuleHandleA("user32.dll"), name);
}

MessageFilterScope AllowProtocolMessages(HWND frame, User32Lookup lookup) {
    if (const auto perWindow =
            FunctionAt<ChangeWindowMessageFilterExFn>(lookup("ChangeWindowMessageFilterEx"))) {
        for (UINT message : kProtocolMessages) {
            if (!perWindow(frame, message, FILTER_ALLOW, nullptr))
                TraceMessage("AllowProtocolMessages> message %u: error %lu\n", message,
                             GetLastError());
        }
        return MessageFilterScope::Frame;
    }
    // Vista filters per process only; the launcher's dialogs then accept the same two numbers.
    if (const auto perProcess =
            FunctionAt<ChangeWindowMessageFilterFn>(lookup("ChangeWindowMessageFilter"))) {
        for (UINT message : kProtocolMessages) {
            if (!perProcess(message, FILTER_ADD))
                TraceMessage("AllowProtocolMessages> message %u: error %lu\n", message,
                             GetLastError());
        }
        return MessageFilterScope::Process;
    }
    return MessageFilterScope::None;
}
