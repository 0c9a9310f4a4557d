// The viewer as a window: the texts in a list as they arrive, with Save as..., Copy, Clear, a
// Pause toggle and the flags word as a check box.
#pragma once

#include <windows.h>

// Shows the window and runs until it is closed; answers the process's exit code.
int RunListWindow(DWORD flags);

// The controls' ids, for the tests that drive the window.
enum ListWindowControl {
    IDC_TRACE_LIST = 100,
    IDC_SAVE_AS = 101,
    IDC_COPY = 102,
    IDC_CLEAR = 103,
    IDC_PAUSE = 104,
    IDC_TRACING_ON = 105,
};
