// Entry point of setup.exe.
#include <windows.h>

#include "launcher/SetupApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    CVel12App app;
    return app.Run(instance);
}
