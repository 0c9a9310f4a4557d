// The viewer's system libraries, loaded from the system folder at start-up.
#include "tools/traceview/SystemLibraries.h"

#include "common/DllSearch.h"
#include "common/FunctionLookup.h"

namespace {

struct Libraries {
    HMODULE comctl32 = nullptr;
    HMODULE comdlg32 = nullptr;
    HMODULE ole32 = nullptr;
};

const Libraries& Loaded() {
    static const Libraries libraries = [] {
        // The drawing of the window's controls loads msimg32 late, by its bare name, along a
        // path that ignores the default directories (a delay load, seen under Wine); loaded
        // from the system folder first, it is found loaded.
        LoadSystemLibrary("msimg32.dll");
        return Libraries{LoadSystemLibrary("comctl32.dll"), LoadSystemLibrary("comdlg32.dll"),
                         LoadSystemLibrary("ole32.dll")};
    }();
    return libraries;
}

template <typename Function> Function From(HMODULE library, const char* name) {
    return library ? LookUpFunction<Function>(library, name) : nullptr;
}

} // namespace

void LoadViewerSystemLibraries() {
    Loaded();
}

BOOL InitCommonControlsFromSystem(const INITCOMMONCONTROLSEX* controls) {
    using Fn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = From<Fn>(Loaded().comctl32, "InitCommonControlsEx");
    return init ? init(controls) : FALSE;
}

BOOL GetSaveFileNameFromSystem(OPENFILENAMEA* file) {
    using Fn = BOOL(WINAPI*)(OPENFILENAMEA*);
    const auto getSaveFileName = From<Fn>(Loaded().comdlg32, "GetSaveFileNameA");
    return getSaveFileName ? getSaveFileName(file) : FALSE;
}

HWND FindTextFromSystem(FINDREPLACEA* find) {
    using Fn = HWND(WINAPI*)(FINDREPLACEA*);
    const auto findText = From<Fn>(Loaded().comdlg32, "FindTextA");
    return findText ? findText(find) : nullptr;
}

HRESULT CoInitializeExFromSystem(DWORD flags) {
    using Fn = HRESULT(WINAPI*)(LPVOID, DWORD);
    const auto coInitializeEx = From<Fn>(Loaded().ole32, "CoInitializeEx");
    return coInitializeEx ? coInitializeEx(nullptr, flags) : E_NOTIMPL;
}

void CoUninitializeFromSystem() {
    using Fn = void(WINAPI*)();
    if (const auto coUninitialize = From<Fn>(Loaded().ole32, "CoUninitialize"))
        coUninitialize();
}
