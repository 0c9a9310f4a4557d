// The trace viewer's window protocol, shared by the trace channel and the viewer tool.
#pragma once

constexpr const char* TRACE_WINDOW_CLASS = "MfxTraceWindow";
constexpr unsigned TRACE_MSG_GETFLAGS = 1474;        // answered with the flags word
constexpr unsigned TRACE_FLAG_ENABLED = 1;           // bit 0: the viewer wants text
constexpr unsigned long TRACE_COPYDATA_TEXT = 32774; // dwData of a WM_COPYDATA carrying text
constexpr int TRACE_TEXT_MAX = 500;                  // longest text sent, in characters
constexpr unsigned TRACE_FLAGS_REFRESH_MS = 1000;    // flags older than this are asked again
// A viewer that does not answer within this time is not talked to again by that process, so a
// hung or slow viewer delays each program by this time at most once.
constexpr unsigned TRACE_SEND_TIMEOUT_MS = 2000;
