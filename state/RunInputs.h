// What a run's decisions are made from, each part apart: what the survey found on the machine,
// what the medium carries and the choices; the plan of a run is made from these and the run's
// mode (plan/Plan.h). Platform-free.
//
// Structs: FoundProduct, SurveyFindings, MediumContents, ChoicesMade.
#pragma once

#include "catalog/Catalog.h"
#include "catalog/Distribution.h"
#include "framework/String.h"
#include "state/RunChoices.h"

class CSetupState;

// One row's product as the survey found it.
struct FoundProduct {
    int bInstalled = 0;
    int nMajor = 0;
    int nMinor = 0;
    int nBuild = 0;
    // The install folder, without a trailing backslash; empty when it was not found.
    CString strFolder;
};

// What the survey found on the machine: every row's product, the languages the marker files of
// the main product and the speech add-on name, and what else the run's decisions look at.
struct SurveyFindings {
    FoundProduct rows[NUM_COMPONENTS];
    int nScrivoLanguage = LANGUAGE_NONE;
    int nVocoraLanguage = LANGUAGE_NONE;
    // The upgrade marker stands: with no main product installed, an earlier upgrade removed it
    // and never installed it again.
    bool bUpgradeMarker = false;
    // The old Babel engine, which the core's first installation removes.
    bool bOldBabelInstalled = false;
    // Windows Vista or later: the speech add-on is offered in every language.
    bool bVistaOrLater = false;
};

// What the medium carries: its distribution, its root (with a trailing backslash: every command
// line names it), and which setup programs are there.
struct MediumContents {
    const Distribution* pDistribution = nullptr;
    CString strLauncherFolder;
    bool bRowSetupPresent[NUM_COMPONENTS] = {};
    bool bScrivoVariantPresent[NUM_LANGUAGES] = {};
    bool bVocoraVariantPresent[NUM_LANGUAGES] = {};
};

// The choices a run goes by. The command line's answers are taken where the dialogs would offer
// them and refused where not; a dialog it leaves unanswered takes its preselected answer. The
// dialogs' own answers are taken as they are.
struct ChoicesMade {
    RunChoices answers;
    bool bFromDialogs = false;
};

// The survey's findings as the run's rows hold them once the survey has run; the marker, the old
// engine and the Windows version, which the rows do not hold, are the caller's to fill in.
SurveyFindings FindingsOf(const CSetupState& state);
// Puts the findings into the rows, as the survey would have left them.
void ApplyFindings(const SurveyFindings& findings, CSetupState& state);
// The answers of the dialogs as the run's rows and voice list hold them once they were answered.
ChoicesMade ChoicesOf(const CSetupState& state);
