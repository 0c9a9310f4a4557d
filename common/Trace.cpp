// The trace channel: finds the viewer once per process, caches its flags for a second, and sends
// each formatted text in a WM_COPYDATA record that names the sending process's window; the
// report texts go out as whole lines (common/TraceOrder.h), to the viewer and the sink alike.
#include "common/Trace.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/TraceOrder.h"
#include "common/TraceProtocol.h"
#include "framework/Handle.h"

namespace {

struct WindowTraits {
    using Type = HWND;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DestroyWindow(h); }
};

int g_bTraceLookupDone = 0;
HWND g_hTraceWnd = nullptr;
DWORD g_nTraceFlags = 0;
DWORD g_dwTraceFlagsTick = 0;
// What the sends to the viewer have cost this process so far, in milliseconds.
DWORD g_dwTraceSendCostMs = 0;
// The window named as the sender of each text, made only when a viewer was found: pkgping has
// no window of its own, and a message-only one is seen by no window search of the programs.
UniqueResource<WindowTraits> g_senderWindow;

// A send to the viewer within what is left of the budget, given up at once when the system
// already sees the viewer as hung. A viewer that has not taken a send in time, or whose sends
// have cost the whole budget, is dropped for the rest of the process, as if none had been found.
bool SendToViewer(UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
    const DWORD left = TRACE_SEND_BUDGET_MS - g_dwTraceSendCostMs;
    const DWORD start = GetTickCount();
    const bool answered =
        SendMessageTimeoutA(g_hTraceWnd, msg, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                            left < TRACE_SEND_TIMEOUT_MS ? left : TRACE_SEND_TIMEOUT_MS,
                            result) != 0;
    g_dwTraceSendCostMs += GetTickCount() - start;
    if (!answered || g_dwTraceSendCostMs >= TRACE_SEND_BUDGET_MS)
        g_hTraceWnd = nullptr;
    return answered;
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
    g_senderWindow.reset(CreateWindowExA(0, "STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         nullptr, nullptr));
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
    SendToViewer(WM_COPYDATA, reinterpret_cast<WPARAM>(g_senderWindow.get()),
                 reinterpret_cast<LPARAM>(&record), &ignored);
    return 0;
}

TraceSink g_pfnTraceSink = nullptr;
void* g_pTraceSinkContext = nullptr;
CTraceOrder g_order;
int g_nTraceSilences = 0;

// Whether the viewer takes texts now: found, still answering, and with tracing on.
bool ViewerWantsText() {
    if (!g_bTraceLookupDone)
        TraceFindViewer();
    if (!g_hTraceWnd)
        return false;
    TraceRefreshFlags();
    return (g_nTraceFlags & TRACE_FLAG_ENABLED) != 0;
}

void SendEverywhere(const char* text, bool toViewer) {
    if (g_pfnTraceSink)
        g_pfnTraceSink(g_pTraceSinkContext, text);
    if (toViewer)
        TraceSendText(text);
}

// Formats the text and hands it on, in the order the report lines want, to the sink and, when
// it takes texts, the viewer.
int TraceFormatAndSend(const char* format, va_list args, bool toViewer) {
    char buffer[TRACE_TEXT_MAX + 1];
    // msvcrt's counted formatter leaves a text that fills or exceeds the count unterminated;
    // the explicit NUL keeps its first TRACE_TEXT_MAX characters.
    _vsnprintf(buffer, TRACE_TEXT_MAX, format, args);
    buffer[TRACE_TEXT_MAX] = '\0';
    g_order.Take(buffer, [toViewer](const char* text) { SendEverywhere(text, toViewer); });
    return 0;
}

} // namespace

void SetTraceSink(TraceSink sink, void* context) {
    g_pfnTraceSink = sink;
    g_pTraceSinkContext = context;
}

CTraceSilence::CTraceSilence() {
    ++g_nTraceSilences;
}

CTraceSilence::~CTraceSilence() {
    --g_nTraceSilences;
}

int TraceMessage(const char* format, ...) {
    if (g_nTraceSilences > 0)
        return 0;
    // Nobody takes the text: it is not even formatted.
    const bool toViewer = ViewerWantsText();
    if (!toViewer && !g_pfnTraceSink)
        return 0;
    va_list args;
    va_start(args, format);
    TraceFormatAndSend(format, args, toViewer);
    va_end(args);
    return 0;
}

void TraceEndOpenLine() {
    const bool toViewer = ViewerWantsText();
    g_order.Flush([toViewer](const char* text) { SendEverywhere(text, toViewer); });
}
