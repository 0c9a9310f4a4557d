#include "tools/traceview/Capture.h"

#include "common/TraceProtocol.h"

namespace {
Capture* g_capture = nullptr; // the one capture of the process, for its window procedure
} // namespace

// 09:30:12.500 gives 34212500.
long TimeOfDayMs(const SYSTEMTIME& time) {
    return ((time.wHour * 60L + time.wMinute) * 60L + time.wSecond) * 1000L + time.wMilliseconds;
}

// m_lastText copies m_start, which works because m_start is declared before it.
Capture::Capture(DWORD flags, bool identifySenders, Sink sink)
    : m_flags(flags), m_identifySenders(identifySenders), m_sink(std::move(sink)),
      m_start(GetTickCount()), m_lastText(m_start) {
    GetLocalTime(&m_startTime);
}

bool Capture::Create() {
    // Set before the window exists, because CreateWindowExA already sends messages to Proc, which
    // dereferences it.
    g_capture = this;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = TRACE_WINDOW_CLASS;
    if (!RegisterClassA(&wc))
        return false;
    m_window = CreateWindowExA(0, TRACE_WINDOW_CLASS, "Trace viewer", WS_OVERLAPPED, 0, 0, 0, 0,
                               nullptr, nullptr, wc.hInstance, nullptr);
    return m_window != nullptr;
}

LRESULT CALLBACK Capture::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Capture& self = *g_capture;
    switch (msg) {
    case TRACE_MSG_GETFLAGS:
        if (self.m_sink.query)
            self.m_sink.query();
        return static_cast<LRESULT>(self.m_flags.load());
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data->dwData != TRACE_COPYDATA_TEXT)
            return TRUE;
        const DWORD now = GetTickCount();
        self.m_lastText = now;
        const Sender sender = self.m_identifySenders
                                  ? self.m_senders.Identify(reinterpret_cast<HWND>(wParam))
                                  : Sender{};
        SYSTEMTIME local;
        GetLocalTime(&local);
        TraceRecord record;
        record.ms = now - self.m_start;
        record.timeOfDayMs = TimeOfDayMs(local);
        record.pid = sender.pid;
        record.program = sender.program;
        record.text.assign(static_cast<const char*>(data->lpData), data->cbData);
        record.cut = data->cbData > 0 && IsCutTraceText(record.text.data(), data->cbData);
        self.m_sink.text(std::move(record));
        return TRUE;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
