// Benchmark: the cost of a trace call when no trace viewer runs (run by hand under Wine).
#include <windows.h>

#include <cstdio>

#include "common/Trace.h"

int main() {
    const int calls = 100000000;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (int i = 0; i < calls; ++i)
        TraceMessage("CMainFrame::FindNextPackageToInstall() package %d Should be installed\n", i);
    QueryPerformanceCounter(&end);
    const double seconds = static_cast<double>(end.QuadPart - start.QuadPart) /
                           static_cast<double>(frequency.QuadPart);
    std::printf("%d trace calls without a viewer: %.3f s, %.2f ns per call\n", calls, seconds,
                seconds * 1e9 / calls);
    return 0;
}
