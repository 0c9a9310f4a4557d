// The DLL search restriction at start-up.
#include "common/DllSearch.h"

#include <windows.h>

#include "common/FunctionLookup.h"

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32, which the XP-level headers do not declare.
constexpr DWORD SEARCH_SYSTEM32 = 0x00000800;

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD flags);
using SetDllDirectoryFn = BOOL(WINAPI*)(LPCSTR path);

// Libraries that the system's own libraries load late, by bare name, along a path that does not
// honour the default directories (Wine's delay loads do so: its input method library loads
// ole32 when the first window is made, and ole32 brings combase and rpcrt4). Loaded from the
// system folder by full path here, with their own imports looked for there first, they are
// found already loaded by any later load of their name. They stay loaded for the process's life.
const char* const kLateLoadedSystemLibraries[] = {"ole32.dll"};

} // namespace

HMODULE LoadSystemLibrary(const char* name) {
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + 1 + lstrlenA(name) >= MAX_PATH)
        return nullptr;
    lstrcatA(path, "\\");
    lstrcatA(path, name);
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void RestrictDllSearchToSystemFolder() {
    const HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    if (const auto setDllDirectory =
            LookUpFunction<SetDllDirectoryFn>(kernel32, "SetDllDirectoryA"))
        setDllDirectory("");
    if (const auto setDefault =
            LookUpFunction<SetDefaultDllDirectoriesFn>(kernel32, "SetDefaultDllDirectories"))
        setDefault(SEARCH_SYSTEM32);
    for (const char* name : kLateLoadedSystemLibraries)
        LoadSystemLibrary(name);
}
