// The switches of setup.exe's command line. Platform-free.
//
//   setup.exe [/quiet | /passive] [/norestart] [/log FILE] [/products LIST] [/voices LIST]
//             [/waitforscrivo SECONDS] [/cleanall | /clean3] [/plan] [/? | /help]
//
// A command line that names none of these but the clean-up switches is read as the launcher
// always read it: "/cleanall" or "/clean3" as the whole text, case ignored, and anything else
// ignored. One that names any of them is read argument by argument, split as Windows splits a
// command line (blanks apart, double quotes around a value with blanks), switches and names with
// case ignored, each switch written with a slash or a dash; every argument must then be
// understood. /q, /qn, /s, /silent and /verysilent are names of /quiet.
#pragma once

#include "detection/CommandLine.h"
#include "framework/String.h"
#include "state/RunChoices.h"

// The clean-up switches of the command line that follows the program name.
struct CleanupSwitches {
    int bCleanAll = 0;
    int bClean3 = 0;
};
// The clean-up switches as the whole argument text.
CleanupSwitches ParseCleanupSwitches(const char* arguments);

// How long an unattended run waits for the main product to be closed, unless told.
constexpr unsigned long DEFAULT_SCRIVO_WAIT_SECONDS = 600;
// The longest wait that may be asked for: the watchdog ends every run an hour after its start.
constexpr unsigned long MAX_SCRIVO_WAIT_SECONDS = 3600;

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
    // /plan: the run's plan is written, and nothing is changed.
    bool bPlan = false;
    // What was not understood, for the run's refusal; empty when everything was.
    CString strError;
};

SetupSwitches ParseSetupSwitches(const char* arguments);

// Nobody answers the run: /quiet or /passive.
inline bool IsUnattended(const SetupSwitches& switches) {
    return switches.bQuiet || switches.bPassive;
}

// How the component setups of a run started with `switches` show their Installer.
SetupUi SetupUiOf(const SetupSwitches& switches);
