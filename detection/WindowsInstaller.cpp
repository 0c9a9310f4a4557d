// Windows Installer access.
#include "detection/WindowsInstaller.h"

int UninstallProduct(HWND, const char*, int) {
    return 0;
}
