// The trace channel: finds the viewer once per process, caches its flags for a second, and sends
// each formatted text in a WM_COPYDATA record.
#include "common/Trace.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/TraceProtocol.h"

namespace {

int g_bTraceLookupDone = 0;
HWND g_hTraceWnd = nullptr;
DWORD g_nTraceFlags = 0;
DWORD g_dwTraceFlagsTick = 0;

// A send to the viewer that gives up after TRACE_SEND_TIMEOUT_MS, or at once when the system
// already sees the viewer as hung. A viewer that has not taken a send in time is dropped for the
// rest of the process, as if none had been found: one that answers, but late, would otherwise
// cost every later call the whole time-out again.
bool SendToViewer(UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
    if (SendMessageTimeoutA(g_hTraceWnd, msg, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                            TRACE_SEND_TIMEOUT_MS, result))
        return true;
    g_hTraceWnd = nullptr;
    return false;
}

void QueryFlags() {
    DWORD_PTR flags = 0;
    if (SendToViewer(TRACE_MSG_GETFLAGS, 0, 0, &flags))
        g_nTraceFlags = static_cast<DWORD>(flags);
}

int TraceFindViewer() {
    if (g_bTraceLookupDone)
        return 1;
    g_bTraceLookupDone = 1;
    g_hTraceWnd = FindWindowA(TRACE_WINDOW_CLASS, nullptr);
    if (!g_hTraceWnd)
        return 0;
    g_dwTraceFlagsTick = GetTickCount();
    QueryFlags();
    return 1;
}

void TraceRefreshFlags() {
    if (!g_hTraceWnd)
        return;
    if (GetTickCount() - g_dwTraceFlagsTick <= TRACE_FLAGS_REFRESH_MS)
        return;
    g_dwTraceFlagsTick = GetTickCount();
    QueryFlags();
}

int TraceSendText(const char* text) {
    if (!g_hTraceWnd)
        return 0;
    COPYDATASTRUCT record;
    record.dwData = TRACE_COPYDATA_TEXT;
    record.cbData = static_cast<DWORD>(std::strlen(text));
    record.lpData = const_cast<char*>(text);
    DWORD_PTR ignored = 0;
    SendToViewer(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), &ignored);
    return 0;
}

int TraceFormatAndSend(const char* format, va_list args) {
    char buffer[TRACE_TEXT_MAX + 1];
    // msvcrt's counted formatter leaves a text that fills or exceeds the count unterminated;
    // the explicit NUL keeps its first TRACE_TEXT_MAX characters.
    _vsnprintf(buffer, TRACE_TEXT_MAX, format, args);
    buffer[TRACE_TEXT_MAX] = '\0';
    return TraceSendText(buffer);
}

TraceSink g_pfnTraceSink = nullptr;
void* g_pTraceSinkContext = nullptr;

} // namespace

void SetTraceSink(TraceSink sink, void* context) {
    g_pfnTraceSink = sink;
    g_pTraceSinkContext = context;
}

int TraceMessage(const char* format, ...) {
    if (g_pfnTraceSink) {
        va_list sinkArgs;
        va_start(sinkArgs, format);
        g_pfnTraceSink(g_pTraceSinkContext, format, sinkArgs);
        va_end(sinkArgs);
    }
    if (!g_bTraceLookupDone)
        TraceFindViewer();
    if (!g_hTraceWnd)
        return 0;
    TraceRefreshFlags();
    if (!(g_nTraceFlags & TRACE_FLAG_ENABLED))
        return 0;
    va_list args;
    va_start(args, format);
    TraceFormatAndSend(format, args);
    va_end(args);
    return 0;
}
