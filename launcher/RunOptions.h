// RunOptions: what start-up hands to a run: the switches of the command line, the earlier
// launcher it asked to close, and the one answer about the system that the choices need.
#pragma once

#include <windows.h>

#include "framework/String.h"
#include "launcher/Switches.h"

struct RunOptions {
    SetupSwitches switches;
    // The launcher's own folder, the root of the medium: every setup program is found below it.
    CString strLauncherFolder;
    // The window of an earlier launcher asked to close at start, or null.
    HWND hEarlierLauncher = nullptr;
    // Windows Vista or later: the speech add-on is offered in every language.
    bool bVistaOrLater = false;
};
