// The switches of setup.exe's command line. Platform-free.
//
//   setup.exe [/quiet | /passive] [/norestart] [/log FILE] [/products LIST] [/voices LIST]
//             [/waitforscrivo SECONDS] [/targetdir FOLDER | INSTALLDIR=FOLDER]
//             [/timeout MINUTES] [/cleanall | /clean3 | /uninstall [LIST] | /repair]
//             [/plan | /check]
//             [/? | /help]
//
// A command line that names none of these but the clean-up switches is read as the launcher
// always read it: "/cleanall" or "/clean3" as the whole text, case ignored, and anything else
// ignored. One that names any of them is read argument by argument, split as Windows splits a
// command line (blanks apart, double quotes around a value with blanks), switches and names with
// case ignored, each switch written with a slash or a dash; every argument must then be
// understood. /q, /qn, /s, /silent and /verysilent are names of /quiet; INSTALLDIR=FOLDER, as
// the Installer's own command line has it, is /targetdir FOLDER. A switch that takes a value is
// refused when another switch or nothing follows it.
#pragma once

#include "cleanup/CleanupRows.h"
#include "detection/CommandLine.h"
#include "framework/String.h"
#include "state/RunChoices.h"

// The clean-up switches of the command line that follows the program name.
struct CleanupSwitches {
    bool bCleanAll = false;
    bool bClean3 = false;
};
// The clean-up switches as the whole argument text.
CleanupSwitches ParseCleanupSwitches(const char* arguments);

// How long an unattended run waits for the main product to be closed, unless told.
constexpr unsigned long DEFAULT_SCRIVO_WAIT_SECONDS = 600;
// The longest wait that may be asked for: the watchdog ends every run an hour after its start.
constexpr unsigned long MAX_SCRIVO_WAIT_SECONDS = 3600;
// The run's overall time limit (/timeout), the watchdog's hour unless told, and its bounds.
constexpr unsigned long DEFAULT_TIMEOUT_MINUTES = 60;
constexpr unsigned long MAX_TIMEOUT_MINUTES = 1440;
// The longest target folder taken: a folder's path leaves room for the names of its files.
constexpr int MAX_TARGET_FOLDER_LENGTH = 200;

struct SetupSwitches : CleanupSwitches {
    // /quiet: nobody is at the screen; no window is shown and the exit code tells the outcome.
    bool bQuiet = false;
    // /passive: nobody answers; every question takes its answer as with /quiet and the exit code
    // tells the outcome, but the wait window and the setups' progress are shown.
    bool bPassive = false;
    // /? or /help: the list of switches is shown and nothing else is done.
    bool bHelp = false;
    // /log FILE: every trace text goes to this file as well.
    CString strLogFile;
    // /products and /voices.
    RunChoices choices;
    // /waitforscrivo SECONDS.
    unsigned long nScrivoWaitSeconds = DEFAULT_SCRIVO_WAIT_SECONDS;
    // /timeout MINUTES: the run's overall limit, at which the watchdog ends it.
    unsigned long nTimeoutMinutes = DEFAULT_TIMEOUT_MINUTES;
    // /targetdir FOLDER (or INSTALLDIR=FOLDER): the main product's folder on its first
    // installation, an absolute path without a trailing backslash; empty when not given.
    CString strTargetFolder;
    // /uninstall [LIST]: the removal of every product of the suite (as /cleanall), or of those
    // named.
    bool bUninstall = false;
    NamedRemovals uninstall;
    // /repair: the setups of the products installed at the medium's version started again, each
    // reinstalling in place; older ones upgraded as a run would.
    bool bRepair = false;
    // /plan: the run's plan is written, and nothing is changed.
    bool bPlan = false;
    // /check: as /plan, and the exit code says whether the medium would change anything.
    bool bCheck = false;
    // What was not understood, for the run's refusal; empty when everything was.
    CString strError;
};

SetupSwitches ParseSetupSwitches(const char* arguments);

// The run removes and installs nothing: /cleanall, /clean3 or /uninstall.
inline bool IsRemoval(const SetupSwitches& switches) {
    return switches.bCleanAll || switches.bClean3 || switches.bUninstall;
}

// Nobody answers the run: /quiet or /passive.
inline bool IsUnattended(const SetupSwitches& switches) {
    return switches.bQuiet || switches.bPassive;
}

// How the component setups of a run started with `switches` show their Installer.
SetupUi SetupUiOf(const SetupSwitches& switches);
// What the command line says of every component setup: the Installer's UI, the target folder.
SetupOptions SetupOptionsOf(const SetupSwitches& switches);

// Why `folder` cannot be a target folder (relative, a character no folder name may hold, a
// name "." or "..", too long); null when it can.
const char* RefusalOfTargetFolder(const char* folder);
