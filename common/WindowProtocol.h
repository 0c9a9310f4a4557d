// The launcher's window protocol, shared by setup.exe and pkgping.exe: the class of the
// launcher's window, which is its public address, its two private messages, and how a later
// launcher's close names it.
#pragma once

constexpr const char* LAUNCHER_WINDOW_CLASS = "SCVSETUP";
constexpr unsigned WM_PACKAGEDONE = 0x0400 + 1; // WM_USER + 1 (1025), posted by pkgping
constexpr unsigned WM_STARTSETUP = 0x0400 + 2;  // WM_USER + 2 (1026), posted by the frame to itself

// A later launcher asks every earlier one to close with WM_CLOSE, its own process id in wParam
// and this tag in lParam, so that the one closed can say which launcher closed it. No other
// sender of WM_CLOSE sets the tag (the system, the watchdog and the frame itself send 0), and a
// launcher built before reads neither parameter.
constexpr unsigned long LAUNCHER_CLOSE_TAG = 0x53435653; // "SCVS"
