// pkgping: run at the end of each component's installation; tells the waiting launcher that the
// package has finished by posting WM_PACKAGEDONE to its window. Reads no arguments, shows
// nothing, always exits with code 0.
#include <windows.h>

#include "common/DllSearch.h"
#include "common/Trace.h"
#include "framework/App.h"

namespace {

// The launcher's public address and its completion message; pkgping links nothing of setup.
constexpr const char* LAUNCHER_WINDOW_CLASS = "SCVSETUP";
constexpr UINT WM_PACKAGEDONE = WM_USER + 1;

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
