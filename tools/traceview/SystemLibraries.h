// The functions the viewer takes from system libraries that are not on Windows' list of known
// DLLs (comctl32, comdlg32) or that Wine's own libraries load late by bare name (ole32): found at
// run time in the libraries of the system folder, not imported, so that a library of such a name
// beside traceview.exe (a Downloads folder) is never loaded.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

// Loads the libraries from the system folder; called at start-up, before anything else could
// load one of them by its bare name.
void LoadViewerSystemLibraries();

// As the system's functions of these names; each answers failure when its library or the
// function is missing.
BOOL InitCommonControlsFromSystem(const INITCOMMONCONTROLSEX* controls);
BOOL GetSaveFileNameFromSystem(OPENFILENAMEA* file);
HWND FindTextFromSystem(FINDREPLACEA* find);
HRESULT CoInitializeExFromSystem(DWORD flags);
void CoUninitializeFromSystem();
