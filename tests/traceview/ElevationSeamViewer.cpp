// traceview-elevation: the trace viewer as a viewer that is not elevated meets a program that asks
// for elevation: its CreateProcess answers ERROR_ELEVATION_REQUIRED, as Windows's does (Wine's
// never does). Everything else is the real viewer's.
#include "tools/traceview/Viewer.h"

namespace {

BOOL WINAPI AnswerElevationRequired(LPCSTR, LPSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                                    BOOL, DWORD, LPVOID, LPCSTR, LPSTARTUPINFOA,
                                    LPPROCESS_INFORMATION) {
    SetLastError(740); // ERROR_ELEVATION_REQUIRED
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    return RunTraceView(argc, argv, ProcessStartCalls{AnswerElevationRequired, ShellExecuteExA});
}
