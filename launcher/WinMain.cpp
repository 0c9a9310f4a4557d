// Entry point of setup.exe.
#include <windows.h>

#include "common/DllSearch.h"
#include "launcher/SetupApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Stays first, because a library loaded before this call escapes the restricted search.
    RestrictDllSearchToSystemFolder();
    CVel12App app;
    return app.Run(instance);
}
