// traceview: the trace viewer that support engineers run beside setup.exe and pkgping.exe.
//
// It registers the window class "MfxTraceWindow", answers the flags query with the flags word it
// was given, and writes every trace text it receives, byte for byte, to standard output or a
// file. Closing its window (or Ctrl+C) ends it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/TraceProtocol.h"

namespace {

const char kUsage[] =
    "usage: traceview [--flags N] [--out FILE] [--protocol]\n"
    "  --flags N    flags word answered to the programs (default 1: tracing on; 0: off)\n"
    "  --out FILE   write the texts to FILE instead of standard output (the file is replaced)\n"
    "  --protocol   log the protocol instead of the bare texts: a line \"Q\" for each flags\n"
    "               query, and \"T <bytes>:\" followed by each text and a line feed\n";

struct Options {
    DWORD flags = TRACE_FLAG_ENABLED;
    const char* outPath = nullptr;
    bool protocol = false;
};

FILE* g_out = stdout;
Options g_options;

void WriteRecord(const char* data, DWORD size) {
    if (g_options.protocol)
        std::fprintf(g_out, "T %lu:", static_cast<unsigned long>(size));
    std::fwrite(data, 1, size, g_out);
    if (g_options.protocol)
        std::fputc('\n', g_out);
    std::fflush(g_out);
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case TRACE_MSG_GETFLAGS:
        if (g_options.protocol) {
            std::fputs("Q\n", g_out);
            std::fflush(g_out);
        }
        return static_cast<LRESULT>(g_options.flags);
    case WM_COPYDATA: {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (record->dwData == TRACE_COPYDATA_TEXT)
            WriteRecord(static_cast<const char*>(record->lpData), record->cbData);
        return TRUE;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND g_viewer = nullptr;

BOOL WINAPI OnConsoleBreak(DWORD) {
    PostMessageA(g_viewer, WM_CLOSE, 0, 0);
    return TRUE;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--flags") == 0 && i + 1 < argc) {
            char* end = nullptr;
            options.flags = static_cast<DWORD>(std::strtoul(argv[++i], &end, 0));
            if (*end)
                return false;
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            options.outPath = argv[++i];
        } else if (std::strcmp(argv[i], "--protocol") == 0) {
            options.protocol = true;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv, g_options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (g_options.outPath) {
        g_out = std::fopen(g_options.outPath, "wb");
        if (!g_out) {
            std::fprintf(stderr, "traceview: cannot write %s\n", g_options.outPath);
            return 1;
        }
    } else {
        _setmode(_fileno(stdout), _O_BINARY);
    }

    WNDCLASSA wc = {};
    wc.lpfnWndProc = ViewerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = TRACE_WINDOW_CLASS;
    if (!RegisterClassA(&wc)) {
        std::fputs("traceview: cannot register the viewer window class\n", stderr);
        return 1;
    }
    // A hidden top-level window: the programs find the viewer by its class among top-level
    // windows, which message-only windows are not.
    g_viewer = CreateWindowExA(0, TRACE_WINDOW_CLASS, "Trace viewer", WS_OVERLAPPED, 0, 0, 0, 0,
                               nullptr, nullptr, wc.hInstance, nullptr);
    if (!g_viewer) {
        std::fputs("traceview: cannot create the viewer window\n", stderr);
        return 1;
    }
    SetConsoleCtrlHandler(OnConsoleBreak, TRUE);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    if (g_out != stdout)
        std::fclose(g_out);
    return 0;
}
