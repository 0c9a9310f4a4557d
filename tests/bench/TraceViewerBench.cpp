// Benchmark: what a trace call costs the program while a viewer answers it (run by hand under
// Wine). The viewer is started from the command line given, before the first call, so that the
// trace channel finds it.
//
// usage: trace_viewer_bench VIEWER [ARGUMENTS...]
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/Trace.h"
#include "common/TraceProtocol.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: trace_viewer_bench VIEWER [ARGUMENTS...]\n", stderr);
        return 2;
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += std::string(i > 1 ? " " : "") + "\"" + argv[i] + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION viewer = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &viewer)) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 1;
    }
    HWND window = nullptr;
    for (int i = 0; i < 1000 && !window; ++i) {
        Sleep(10);
        window = FindWindowA(TRACE_WINDOW_CLASS, nullptr);
    }
    if (!window) {
        std::fputs("the viewer shows no window\n", stderr);
        return 1;
    }

    const int calls = 20000;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (int i = 0; i < calls; ++i)
        TraceMessage("CMainFrame::FindNextPackageToInstall() package %d Should be installed\n", i);
    QueryPerformanceCounter(&end);
    const double seconds = static_cast<double>(end.QuadPart - start.QuadPart) /
                           static_cast<double>(frequency.QuadPart);
    std::printf("%d trace calls answered by %s: %.3f s, %.1f us per call\n", calls,
                commandLine.c_str(), seconds, seconds * 1e6 / calls);

    PostMessageA(window, WM_CLOSE, 0, 0);
    // The list window's frame is the one to close in window mode.
    if (HWND frame = FindWindowA("TraceViewerFrame", nullptr))
        PostMessageA(frame, WM_CLOSE, 0, 0);
    WaitForSingleObject(viewer.hProcess, 10000);
    CloseHandle(viewer.hThread);
    CloseHandle(viewer.hProcess);
    return 0;
}
