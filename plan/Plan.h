// The plan of a run: what the run will show, remove and start, in order, and how it will end,
// made before anything is changed from what the survey found, what the medium carries, the
// choices and the mode. Platform-free.
//
// Structs: RunMode, PlanAction, RunPlan. MakePlan makes a plan; NextPlanned follows a run
// through it.
//
// The plan asks the run's own rules and validation, and walks the run's own package steps
// (DecideNextStep, plan/PackageStep.h), on a state of its own, each step decided as the run's
// will be: the rules are asked afresh at each step, and the main product's row is surveyed again
// after its setup. What
// the plan cannot know it assumes: every box is answered with OK, every setup installs its
// package where its command line says and signals its end. A target folder that only this run
// creates (the main product's, on its first installation, lent to the rows that follow it) is
// named by PLAN_NEW_MAIN_PRODUCT_FOLDER in the command lines that carry it, unless the command
// line gave it (/targetdir).
#pragma once

#include "catalog/Catalog.h"
#include "cleanup/CleanupRows.h"
#include "common/RunReport.h"
#include "detection/CommandLine.h"
#include "framework/PtrArray.h"
#include "framework/String.h"
#include "state/RunChoices.h"
#include "state/RunInputs.h"

// Stands for the main product's folder in a plan's command line, where the folder is the one its
// setup chooses during this run.
constexpr const char* PLAN_NEW_MAIN_PRODUCT_FOLDER = "<the folder of row 1 once its setup has run>";

enum class PlanActionKind {
    Message, // a box: its English number (0 for a text of its own) and the string to load
    Remove,  // an installed copy removed through the Installer
    Before,  // an action before a start (`preparation`)
    Start,   // a setup started, with its command line
    After,   // an action once a setup has signalled its end (`followUp`)
};

// The actions around a start.
enum class StartPreparation {
    None,
    RemoveSpeechTokenEnum, // the core: the Acapela voices' token enumerator goes
    RemoveOldBabelEngine,  // the core's first installation: the old Babel engine is removed
};
enum class StartFollowUp {
    None,
    MapKeyboardSettings,    // the keyboard product: its settings mapped to the user's key
    SurveyMainProductAgain, // the main product: its row surveyed again
    RemoveNewShortcut,      // the keyboard product's medium: a shortcut the setup made goes
};

struct PlanAction {
    PlanActionKind kind = PlanActionKind::Message;
    int row = -1;
    // The row's display name and product code (constants of the catalog), for its report line.
    const char* pszName = nullptr;
    const char* pszProductCode = nullptr;
    // Message: its English number, and the number of the string shown (the run's language).
    unsigned messageId = 0;
    unsigned stringId = 0;
    // Message: a text that is no string of the table, as shown; Start: the command line.
    CString text;
    // Remove: the installed version.
    int nMajor = 0;
    int nMinor = 0;
    int nBuild = 0;
    StartPreparation preparation = StartPreparation::None;
    StartFollowUp followUp = StartFollowUp::None;
};

// How the run goes beside its state: the clean-up modes, who watches the component setups, the
// command line's answers to the dialogs, and what the run knows of the system apart from the
// survey.
struct RunMode {
    bool bCleanAll = false;
    bool bClean3 = false;
    // /uninstall: every product, as /cleanall, or those `uninstall` names.
    bool bUninstall = false;
    NamedRemovals uninstall;
    // What the run says of every setup it starts, the run's own (/repair among it: the products
    // installed at the medium's version or older started again).
    SetupOptions setup;
    // Taken when the run's choices were not (/plan): those of a normal medium as its dialogs
    // would take them, refused where not offered; a dialog they leave unanswered takes its
    // preselected answer.
    RunChoices given;
    // Windows Vista or later: the speech add-on is offered in every language.
    bool bVistaOrLater = false;
    // The upgrade marker stands: with no main product installed, an earlier upgrade removed it
    // and never installed it again.
    bool bUpgradeMarker = false;
};

struct RunPlan {
    int nLanguage = LANGUAGE_NONE;
    COwnedPtrArray<PlanAction> actions;
    // How the run ends when everything goes as planned, and what that concerns.
    RunOutcome outcome = RunOutcome::Completed;
    CString strDetail;
};

// The plan of the run; `plan` is to be empty. `chosen`: the run's choices, gone by when they
// were taken. False only when memory ran out.
[[nodiscard]] bool MakePlan(const SurveyFindings& found, const MediumContents& medium,
                            const ChoicesMade& chosen, const RunMode& mode, RunPlan& plan);

// Whether the plan removes or starts anything.
bool PlanChangesMachine(const RunPlan& plan);

// A check's exit code when a run's setups would be started or a product removed.
constexpr unsigned long EXIT_CHECK_WOULD_CHANGE = 1;
// The exit code of a check (/check) of `plan`: the code of the refusal the run would meet (an
// outcome whose unattended exit code is not 0); else 1 when it would remove or start anything,
// 0 when the machine is as the medium would leave it.
unsigned long CheckExitCode(const RunPlan& plan);

// The next removal or start of the plan from `cursor` on (which then stands after it), or null
// when none is left.
const PlanAction* NextPlanned(const RunPlan& plan, int& cursor);

// A start's command line as the plan expects it now that the main product's folder is known:
// PLAN_NEW_MAIN_PRODUCT_FOLDER replaced by `scrivoFolder` with its backslashes doubled.
CString ExpectedCommandLine(const PlanAction& start, const char* scrivoFolder);
