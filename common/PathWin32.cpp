// The launcher's own folder and file existence, from the platform.
#include "common/Path.h"

#include <windows.h>

#include <cwchar>
#include <new>

#include "common/WideText.h"
#include "framework/Handle.h"

bool GetModuleFolder(char* buffer, int size) {
    if (!buffer || size <= 0)
        return false;
    buffer[0] = '\0';
    const DWORD length = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
    if (length == 0)
        return false;
    for (int k = static_cast<int>(length) - 1; k >= 1; --k) {
        if (buffer[k] == '\\' || buffer[k] == '/') {
            buffer[k + 1] = '\0';
            return true;
        }
    }
    return false;
}

bool GetModuleFolder(CString& folder) {
    const bool result = GetModuleFolder(folder.GetBuffer(520), 519);
    folder.ReleaseBuffer();
    return result;
}

bool FileExists(const char* path) {
    const std::unique_ptr<wchar_t[]> wide = SystemPath(path);
    if (!wide)
        return false;
    WIN32_FIND_DATAW data;
    UniqueFindHandle search(FindFirstFileW(wide.get(), &data));
    return static_cast<bool>(search);
}

std::unique_ptr<wchar_t[]> SystemPath(const char* path) {
    std::unique_ptr<wchar_t[]> wide = AnsiToWide(path);
    if (!wide || lstrlenW(wide.get()) < MAX_PATH || wcsncmp(wide.get(), L"\\\\?\\", 4) == 0)
        return wide;
    const wchar_t* text = wide.get();
    const bool onDrive = text[0] != L'\0' && text[1] == L':' && text[2] == L'\\';
    const bool onShare = text[0] == L'\\' && text[1] == L'\\';
    if (!onDrive && !onShare)
        return nullptr;
    // The prefix turns the system's own making-whole off: it is done here, first.
    const DWORD length = GetFullPathNameW(text, 0, nullptr, nullptr);
    if (length == 0)
        return nullptr;
    const wchar_t* const prefix = onShare ? L"\\\\?\\UNC" : L"\\\\?\\";
    const int prefixLength = lstrlenW(prefix);
    // A share's path keeps one of its two leading backslashes, after "UNC".
    const int skipped = onShare ? 1 : 0;
    std::unique_ptr<wchar_t[]> full(new (std::nothrow) wchar_t[prefixLength + length + 1]);
    if (!full)
        return nullptr;
    std::unique_ptr<wchar_t[]> whole(new (std::nothrow) wchar_t[length + 1]);
    if (!whole)
        return nullptr;
    const DWORD written = GetFullPathNameW(text, length + 1, whole.get(), nullptr);
    if (written == 0 || written > length)
        return nullptr;
    lstrcpyW(full.get(), prefix);
    lstrcpyW(full.get() + prefixLength, whole.get() + skipped);
    return full;
}
