// The launcher's own folder and file existence, from the platform.
#include "common/Path.h"

#include <windows.h>

#include "framework/Handle.h"

// Asks Windows for the running program's full path and cuts it after the last separator; tests a
// path by searching for it.
int GetModuleFolder(char* buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    const DWORD length = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
    if (length == 0)
        return 0;
    for (int k = static_cast<int>(length) - 1; k >= 1; --k) {
        if (buffer[k] == '\\' || buffer[k] == '/') {
            buffer[k + 1] = '\0';
            return 1;
        }
    }
    return 0;
}

int GetModuleFolder(CString& folder) {
    // The buffer has one character more than the size passed, so the terminator written after a
    // separator fits.
    const int result = GetModuleFolder(folder.GetBuffer(520), 519);
    folder.ReleaseBuffer();
    return result;
}

int FileExists(const char* path) {
    WIN32_FIND_DATAA data;
    // FindFirstFileA fails on a trailing backslash, so a folder is found only without one.
    UniqueFindHandle search(FindFirstFileA(path, &data));
    return search ? 1 : 0;
}
