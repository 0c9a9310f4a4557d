// The viewer as a window: the texts in a list as they arrive, with Save as..., Copy, Clear, a
// Pause toggle, the flags word as a check box, a filter by process or text, Find (Ctrl+F, F3),
// Ctrl+A and Ctrl+C, and a pane that shows the selected line in full. Closing it with lines not
// saved keeps them in a log in the temporary folder.
#pragma once

#include <windows.h>

// Shows the window and runs until it is closed; answers the process's exit code.
int RunListWindow(DWORD flags);

// The controls' and commands' ids, for the tests that drive the window.
enum ListWindowControl {
    IDC_TRACE_LIST = 100,
    IDC_SAVE_AS = 101,
    IDC_COPY = 102,
    IDC_CLEAR = 103,
    IDC_PAUSE = 104,
    IDC_TRACING_ON = 105,
    IDC_FILTER_LABEL = 106,
    IDC_FILTER = 107,
    IDC_DETAIL = 108,
    ID_SELECT_ALL = 120, // Ctrl+A
    ID_FIND = 121,       // Ctrl+F
    ID_FIND_NEXT = 122,  // F3
};

// The list's columns.
enum ListWindowColumn {
    COLUMN_TIME_OF_DAY,
    COLUMN_SINCE_START,
    COLUMN_PROCESS,
    COLUMN_TEXT,
};
