// The trace viewer's window protocol, shared by the trace channel and the viewer tool.
#pragma once

constexpr const char* TRACE_WINDOW_CLASS = "MfxTraceWindow";
constexpr unsigned TRACE_MSG_GETFLAGS = 1474; // answered with the flags word
constexpr unsigned TRACE_FLAG_ENABLED = 1;    // bit 0: the viewer wants text
// dwData of a WM_COPYDATA carrying text. Its wParam names the sender, as the message's
// documentation has it: a window of the sending process (a message-only window of the trace
// channel's own), from which the viewer reads the process with GetWindowThreadProcessId.
// Programs built before send 0 there.
constexpr unsigned long TRACE_COPYDATA_TEXT = 32774;
constexpr int TRACE_TEXT_MAX = 500;               // longest text sent, in characters
constexpr unsigned TRACE_FLAGS_REFRESH_MS = 1000; // flags older than this are asked again
// What the sends to a viewer may cost a process in all: once they have taken longer, the process
// does not talk to that viewer again, so a slow viewer delays each program by about this much
// at most, however many lines it writes.
constexpr unsigned TRACE_SEND_BUDGET_MS = 2000;
// A send that the viewer has not taken within this time (or what is left of the budget) is
// given up, and the viewer with it: a working viewer answers within a millisecond.
constexpr unsigned TRACE_SEND_TIMEOUT_MS = 1000;
// A text that fills the limit without its line end was cut there: its line has ended all the
// same, so that nothing is continued from it and nothing waits behind it.
constexpr bool IsCutTraceText(const char* text, unsigned long length) {
    return length >= static_cast<unsigned long>(TRACE_TEXT_MAX) && text[length - 1] != '\n';
}
