// The viewer's window of class "MfxTraceWindow": answers the flags query and takes each text,
// stamped with its arrival (since the start and the time of day) and its sender, to a sink.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "tools/traceview/LogFormat.h"
#include "tools/traceview/Senders.h"

// Milliseconds since midnight.
long TimeOfDayMs(const SYSTEMTIME& time);

class Capture {
  public:
    // Called once per flags query and per text, on the capture's thread, while the sender
    // waits: a sink stores and returns.
    struct Sink {
        std::function<void()> query;
        std::function<void(TraceRecord&&)> text;
    };

    // `identifySenders` false: the records carry no sender (the bare texts and the protocol log
    // show none), and the programs are spared the looking.
    Capture(DWORD flags, bool identifySenders, Sink sink);
    // Registers the class and creates the window, hidden and top-level (the programs find the
    // viewer among top-level windows, which message-only windows are not); false on failure.
    [[nodiscard]] bool Create();
    HWND Window() const { return m_window; }
    SenderFinder& Senders() { return m_senders; }
    // The flags word may be changed from another thread.
    DWORD Flags() const { return m_flags; }
    void SetFlags(DWORD flags) { m_flags = flags; }
    // The records' times count from now (a recorded run's, from its program's start).
    void MarkStart() {
        m_start = GetTickCount();
        GetLocalTime(&m_startTime);
    }
    // When the capture started: the local time, and the tick count that the records' times
    // count from.
    const SYSTEMTIME& StartTime() const { return m_startTime; }
    DWORD StartTick() const { return m_start; }
    DWORD LastTextTick() const { return m_lastText; }

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    std::atomic<DWORD> m_flags;
    bool m_identifySenders;
    Sink m_sink;
    HWND m_window = nullptr;
    SenderFinder m_senders;
    SYSTEMTIME m_startTime;
    DWORD m_start;
    DWORD m_lastText;
};
