// RunOptions: what start-up hands to a run: the switches of the command line and the one answer
// about the system that the choices need. Platform-free.
#pragma once

#include "framework/String.h"
#include "launcher/Switches.h"

struct RunOptions {
    SetupSwitches switches;
    // The launcher's own folder, the root of the medium: every setup program is found below it.
    CString strLauncherFolder;
    // Windows Vista or later: the speech add-on is offered in every language.
    bool bVistaOrLater = false;
    // How long a run waits for another installation to finish before it gives up.
    unsigned long dwInstallerBusyPatienceMs = 10 * 60 * 1000;
    // The folder and name that the run's files start with, beside its log (common/RunLogName.h);
    // empty: the run keeps no files of its own.
    CString strRunFileStem;
    // The same for the Installer's logs of the setups' installations (detection/CommandLine.h,
    // InstallLogPath): the run's stem in an unattended run and whenever /log is given; empty:
    // the setups keep the command lines they would have without.
    CString strInstallLogStem;
};
