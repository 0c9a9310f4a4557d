// The timed loop of the trace benchmarks: the launcher's most frequent trace line, made
// `calls` times through the real trace channel.
#pragma once

#include <windows.h>

#include "common/Trace.h"

// Seconds taken by `calls` trace calls.
inline double TimeTraceCalls(int calls) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (int i = 0; i < calls; ++i)
        TraceMessage("CMainFrame::FindNextPackageToInstall() package %d Should be installed\n", i);
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}
