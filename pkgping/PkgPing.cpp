// pkgping: run at the end of each component's installation; tells the waiting launcher that the
// package has finished by posting WM_PACKAGEDONE to its window. Reads no arguments, shows
// nothing, always exits with code 0.
#include <windows.h>

#include "common/DllSearch.h"
#include "common/Trace.h"
#include "common/WindowProtocol.h"
#include "framework/App.h"

namespace {

class CPkgPingApp : public CWinApp {
  public:
    BOOL InitInstance() override {
        TraceMessage("PkgPing running\n");
        if (HWND launcher = FindWindowA(LAUNCHER_WINDOW_CLASS, nullptr))
            PostMessageA(launcher, WM_PACKAGEDONE, 0, 0);
        return FALSE; // no window, no message loop
    }
};

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    RestrictDllSearchToSystemFolder();
    CPkgPingApp app;
    return app.Run(instance);
}
