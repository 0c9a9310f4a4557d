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
    // The windows of the earlier launchers asked to close at start (the first kMaxEarlier of
    // them).
    static constexpr int kMaxEarlier = 8;
    HWND hEarlierLaunchers[kMaxEarlier] = {};
    int nEarlierLaunchers = 0;
    // Windows Vista or later: the speech add-on is offered in every language.
    bool bVistaOrLater = false;
    // How long a run waits for another installation to finish before it gives up.
    DWORD dwInstallerBusyPatienceMs = 10 * 60 * 1000;
    // The folder and name that the run's files start with, beside its log (common/RunLogName.h);
    // empty: the run keeps no files of its own.
    CString strRunFileStem;
};
