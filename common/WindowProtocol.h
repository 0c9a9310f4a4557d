// The launcher's window protocol, shared by setup.exe and pkgping.exe: the class of the
// launcher's window, which is its public address, and its two private messages.
#pragma once

constexpr const char* LAUNCHER_WINDOW_CLASS = "SCVSETUP";
constexpr unsigned WM_PACKAGEDONE = 0x0400 + 1; // WM_USER + 1 (1025), posted by pkgping
constexpr unsigned WM_STARTSETUP = 0x0400 + 2;  // WM_USER + 2 (1026), posted by the frame to itself
