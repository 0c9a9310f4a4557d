// The window protocol across integrity levels: an elevated launcher on Vista and later receives
// no message posted by a process of lower integrity unless its message filter lets it through.
#pragma once

#include <windows.h>

// How the filter was opened.
enum class MessageFilterScope {
    None,    // the system has no message filter (XP)
    Frame,   // for the frame only (ChangeWindowMessageFilterEx, Windows 7 and later)
    Process, // for the process (ChangeWindowMessageFilter, Vista's only form)
};

// Finds a function of USER32 by name, or null; tests put a fake in its place.
using User32Lookup = FARPROC (*)(const char* name);
FARPROC LookUpUser32(const char* name);

// Lets exactly WM_PACKAGEDONE (pkgping's completion signal) and WM_STARTSETUP through the
// filter to `frame`, and nothing else, with the narrowest scope the system offers; the filter
// functions are looked up at run time, so that XP, which has none, still starts.
MessageFilterScope AllowProtocolMessages(HWND frame, User32Lookup lookup = LookUpUser32);
