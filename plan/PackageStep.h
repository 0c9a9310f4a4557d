// A run's next package step, decided from the state as it stands: the row the package search
// finds from a start index (the install rules', or a repair's), what is removed before its
// setup, what is done before and after its start, and its exact command line. The run carries
// out the step it is given on the machine; the plan walks the same steps on a machine of its
// own, each start taken to install its package. Platform-free.
#pragma once

#include "detection/CommandLine.h"
#include "framework/String.h"

class CSetupState;

struct PackageStep {
    int row = -1;
    // The main product installed at another version is replaced: 61218 says so first.
    bool bAnnouncesUpgrade = false;
    // The installed copy is removed before the setup starts (a repair in place keeps it).
    bool bRemovesInstalled = false;
    // Before the start, in this order: the core's speech-token enumerator goes; for the main
    // product, whether its desktop shortcut is there is noted (the shortcut removal needs it);
    // before the core's first installation, the old Babel engine goes where there is one.
    bool bRemovesSpeechTokenEnum = false;
    bool bNotesMainProductShortcut = false;
    bool bRemovesOldBabelEngine = false;
    // The file the setup's Installer is told to log to (InstallLogPath); empty: none.
    CString strInstallLog;
    // False when no command line can be built for the row: nothing may be started.
    bool bStartable = false;
    CString strCommandLine;
    // Once its setup has signalled its end, in this order: the keyboard product's settings
    // mapped to the user's key; the main product's row surveyed again; on the keyboard
    // product's medium, a desktop shortcut of the main product that its setup made removed.
    bool bMapsKeyboardSettings = false;
    bool bSurveysMainProductAgain = false;
    bool bRemovesNewShortcut = false;
};

// The step of the next package from `start` on (itself a candidate), for the setups `setup`
// describes, below the medium's root. False, with the search's trace line, when no package is
// left.
[[nodiscard]] bool DecideNextStep(const CSetupState& state, const SetupOptions& setup, int start,
                                  PackageStep& step);

// `step` without its Installer's log, for a run that could not make the log's file: the
// command line the setup gets then.
void DropInstallLog(const CSetupState& state, const SetupOptions& setup, PackageStep& step);
