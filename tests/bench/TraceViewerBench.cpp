// Benchmark: what a trace call costs the program while a viewer answers it (run by hand under
// Wine). The viewer is started from the command line given; the calls are then made by a
// second copy of this program, started after the viewer like a launcher, so that the viewer
// tells the sender as it would tell setup.exe.
//
// usage: trace_viewer_bench VIEWER [ARGUMENTS...]
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/TraceProtocol.h"
#include "framework/Handle.h"
#include "tests/bench/TraceTiming.h"

namespace {

constexpr const char* kCallsSwitch = "--calls";

// Few enough that a working viewer stays well within the two seconds a program may spend on its
// sends (TRACE_SEND_BUDGET_MS), after which the channel would stop talking to it.
int MakeCalls() {
    const int calls = 2000;
    const double seconds = TimeTraceCalls(calls);
    std::printf("%d trace calls: %.3f s, %.1f us per call\n", calls, seconds,
                seconds * 1e6 / calls);
    return 0;
}

// The started process, or an empty handle.
UniqueHandle Start(std::string commandLine) {
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &process))
        return UniqueHandle();
    UniqueHandle thread(process.hThread);
    return UniqueHandle(process.hProcess);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kCallsSwitch) == 0)
        return MakeCalls();
    if (argc < 2) {
        std::fputs("usage: trace_viewer_bench VIEWER [ARGUMENTS...]\n", stderr);
        return 2;
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += std::string(i > 1 ? " " : "") + "\"" + argv[i] + "\"";
    const UniqueHandle viewer = Start(commandLine);
    if (!viewer) {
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

    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::printf("answered by %s:\n", commandLine.c_str());
    std::fflush(stdout);
    const UniqueHandle caller = Start("\"" + std::string(self) + "\" " + kCallsSwitch);
    if (!caller) {
        std::fputs("cannot start the calls\n", stderr);
        return 1;
    }
    WaitForSingleObject(caller.get(), INFINITE);

    PostMessageA(window, WM_CLOSE, 0, 0);
    // The list window's frame is the one to close in window mode.
    if (HWND frame = FindWindowA("TraceViewerFrame", nullptr))
        PostMessageA(frame, WM_CLOSE, 0, 0);
    WaitForSingleObject(viewer.get(), 10000);
    return 0;
}
