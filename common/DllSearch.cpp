// The DLL search restriction at start-up.
#include "common/DllSearch.h"

#include <windows.h>

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32, which the XP-level headers do not declare.
constexpr DWORD SEARCH_SYSTEM32 = 0x00000800;

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD flags);
using SetDllDirectoryFn = BOOL(WINAPI*)(LPCSTR path);

template <typename Function> Function KernelFunction(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

} // namespace

void RestrictDllSearchToSystemFolder() {
    if (const auto setDllDirectory = KernelFunction<SetDllDirectoryFn>("SetDllDirectoryA"))
        setDllDirectory("");
    if (const auto setDefault =
            KernelFunction<SetDefaultDllDirectoriesFn>("SetDefaultDllDirectories"))
        setDefault(SEARCH_SYSTEM32);
}
