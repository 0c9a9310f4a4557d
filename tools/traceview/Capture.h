// The viewer's window of class "MfxTraceWindow": answers the flags query and takes each text,
// stamped with its arrival time and its sender, to a sink.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "tools/traceview/LogFormat.h"
#include "tools/traceview/Senders.h"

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
    bool Create();
    HWND Window() const { return m_window; }
    SenderFinder& Senders() { return m_senders; }
    // The flags word may be changed from another thread.
    DWORD Flags() const { return m_flags; }
    void SetFlags(DWORD flags) { m_flags = flags; }
    // Milliseconds since the capture started, and at the last text.
    DWORD Elapsed() const { return GetTickCount() - m_start; }
    DWORD LastTextTick() const { return m_lastText; }

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    std::atomic<DWORD> m_flags;
    bool m_identifySenders;
    Sink m_sink;
    HWND m_window = nullptr;
    SenderFinder m_senders;
    DWORD m_start;
    DWORD m_lastText;
};
