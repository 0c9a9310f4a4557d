// The launcher's report of a run: the trace texts that say what the user was shown and answered,
// what was found and removed, and how the run ended. The launcher writes them beside its other
// trace lines; the trace viewer's summary reads them. Each text is one line: a box's line
// breaks are written as "\n" (a backslash and an n). Platform-free.
#pragma once

// What every report text starts with: a report is always a line of its own.
constexpr const char* REPORT_PREFIX = "Report> ";

// A box appears: its English message number (0 for a text that has none, such as the check of
// the medium's "Internal error: %s missing") and its text as shown, after the language map.
constexpr const char* REPORT_BOX_SHOWN = "Report> box %u shown: %s\n";
// A box ends: its message number and the answer, one of the REPORT_ANSWER_ words.
constexpr const char* REPORT_BOX_ANSWERED = "Report> box %u answered: %s\n";
// A dialog appears and ends: one of the REPORT_DIALOG_ names, then an answer.
constexpr const char* REPORT_DIALOG_SHOWN = "Report> dialog %s shown\n";
constexpr const char* REPORT_DIALOG_ANSWERED = "Report> dialog %s answered: %s\n";
constexpr const char* REPORT_DIALOG_PRODUCTS = "product choice";
constexpr const char* REPORT_DIALOG_VOICES = "voice checklist";
// An unattended run shows no box and no dialog: each is reported as not shown, then with the
// answer it took. A dialog answered by the command line is not shown in any run: its names.
constexpr const char* REPORT_BOX_NOT_SHOWN = "Report> box %u not shown (quiet): %s\n";
constexpr const char* REPORT_DIALOG_NOT_SHOWN = "Report> dialog %s not shown (quiet)\n";
constexpr const char* REPORT_DIALOG_GIVEN =
    "Report> dialog %s not shown, answered by the command line: %s\n";

// The About box, which the launcher's menu command shows.
constexpr const char* REPORT_DIALOG_ABOUT = "About setup";

// The answers. "closed": a close from outside ended the box as if cancelled.
constexpr const char* REPORT_ANSWER_OK = "OK";
constexpr const char* REPORT_ANSWER_CANCEL = "Cancel";
constexpr const char* REPORT_ANSWER_CLOSED = "closed";
constexpr const char* REPORT_ANSWER_OTHER = "other";

// The mode of the medium's distribution, first thing in a run (one of the REPORT_MEDIUM_ words),
// and the distribution's name (catalog/Distributions.cpp), so that a collected log says which
// medium ran.
constexpr const char* REPORT_MEDIUM_OF_DISTRIBUTION = "Report> medium: %s, distribution %s\n";
// The line without the name, as launchers built before wrote it.
constexpr const char* REPORT_MEDIUM = "Report> medium: %s\n";
constexpr const char* REPORT_MEDIUM_NORMAL = "normal";
constexpr const char* REPORT_MEDIUM_UPGRADE_ONLY = "upgrade-only";
constexpr const char* REPORT_MEDIUM_ADD_VOICES = "add-voices";

// The run's language once it is known: its LanguageId and its English name ("none" for -1).
constexpr const char* REPORT_LANGUAGE = "Report> language %d: %s\n";
// A product the survey found: row, display name, product code, version and folder.
constexpr const char* REPORT_FOUND =
    "Report> found row %d: %s, product %s, version %d.%d.%d, in %s\n";
// A removal through the Installer: row, display name, product code and installed version; then
// the Installer's answer (0: removed).
constexpr const char* REPORT_REMOVING =
    "Report> removing row %d: %s, product %s, version %d.%d.%d\n";
constexpr const char* REPORT_REMOVED = "Report> removal of row %d answered %u\n";
// Where the run's own log is (in the temporary folder), written first in it.
constexpr const char* REPORT_RUN_LOG = "Report> log %s\n";
// The removal of the old Babel engine before the core's first installation, and its answer.
constexpr const char* REPORT_BABEL = "the old Babel engine";
constexpr const char* REPORT_REMOVING_BABEL = "Report> removing the old Babel engine, product %s\n";
constexpr const char* REPORT_REMOVED_BABEL =
    "Report> removal of the old Babel engine answered %u\n";
// Where the Installer writes its own account of a removal ("row 3", or REPORT_BABEL), before it
// starts; or why it keeps none. A refused removal's answer in the system's words, and where its
// account is.
constexpr const char* REPORT_REMOVAL_LOG = "Report> the Installer's log of the removal of %s: %s\n";
constexpr const char* REPORT_REMOVAL_NO_LOG =
    "Report> the Installer keeps no log of the removal of %s: %s\n";
constexpr const char* REPORT_REMOVAL_REFUSED =
    "Report> the removal of %s was refused: the Installer answered %u (%s); its account: %s\n";

// A launcher asks each launcher started before it to close, naming its process. The one closed
// gives REPORT_CLOSED_BY as its outcome's detail when the close named its sender.
constexpr const char* REPORT_ASKED_TO_CLOSE =
    "Report> asked the launcher of process %lu to close\n";
constexpr const char* REPORT_CLOSED_BY = "by the launcher of process %lu, started later";

// A completion signal that did not end the running package, and why: REPORT_SIGNAL_ no package
// runs, it was posted before the running package's setup started (a second signal of the one
// before, or a stray one of an earlier run's setup), or the launcher is closing.
constexpr const char* REPORT_SIGNAL_IGNORED = "Report> completion signal ignored: %s\n";
constexpr const char* REPORT_SIGNAL_NO_PACKAGE = "no package was running";
constexpr const char* REPORT_SIGNAL_BEFORE_PACKAGE =
    "it was posted before the running package's setup was started";
constexpr const char* REPORT_SIGNAL_CLOSING = "the launcher was closing";

// A wait while another installation held the Installer, before a step of the run ("the survey",
// "the removal of row 3", "the start of row 3"), and its end: how long it took, and how it
// ended (one of the REPORT_INSTALLER_ words).
constexpr const char* REPORT_INSTALLER_WAIT =
    "Report> waiting for the Installer before %s: another installation is in progress\n";
constexpr const char* REPORT_INSTALLER_WAITED =
    "Report> waited %lu.%03lu s for the Installer before %s: %s\n";
constexpr const char* REPORT_INSTALLER_FREE = "it was free again";
constexpr const char* REPORT_INSTALLER_STILL_BUSY = "it was still busy, the run gave up";
constexpr const char* REPORT_INSTALLER_WAIT_CLOSED = "the launcher was closed meanwhile";

// The survey stopped at a row the Installer could not answer for: the row, its display name,
// its product code, the Installer's answer and the system's words for it.
constexpr const char* REPORT_NOT_ANSWERED =
    "Report> the Installer could not say whether row %d (%s), product %s, is installed: it "
    "answered %u (%s)\n";
// Where a component setup's Installer writes its own verbose log of the installation (a file
// beside the run's log, named on the setup's command line), before the setup starts; or why it
// keeps none.
constexpr const char* REPORT_INSTALL_LOG =
    "Report> the Installer's log of the installation of row %d: %s\n";
constexpr const char* REPORT_INSTALL_NO_LOG =
    "Report> the Installer keeps no log of the installation of row %d: %s\n";
// How long a run waits at most for its packages: the watchdog ends it this long after its
// installation process started ("Starting installation process"), unless the command line set
// another limit (/timeout), which the run then reports as it starts its watchdog.
constexpr unsigned long REPORT_WATCHDOG_LIMIT_S = 3600;
constexpr const char* REPORT_TIME_LIMIT =
    "Report> time limit %lu s after the start of the installation (/timeout)\n";

// A component setup's process ended: its row, display name and exit code.
constexpr const char* REPORT_SETUP_ENDED = "Report> setup of row %d (%s) ended with %lu\n";
// A package's setup ended well (its exit code) and no completion signal came within the seconds
// the run waits once the Installer is idle: its row and display name; the run goes on when the
// Installer has the row at the medium's version, and fails otherwise.
constexpr const char* REPORT_NO_SIGNAL_INSTALLED =
    "Report> the setup of row %d (%s) ended with %lu and no completion signal came within %lu s: "
    "its product is installed at the medium's version, the run goes on as after the signal\n";
constexpr const char* REPORT_NO_SIGNAL_NOT_INSTALLED =
    "Report> the setup of row %d (%s) ended with %lu and no completion signal came within %lu s: "
    "its product is not installed at the medium's version\n";
// Once a minute while the run waits for a package's completion signal: the row, its display
// name, the seconds since its setup was started, and whether that setup still runs.
constexpr const char* REPORT_WAITING_SETUP_RUNS =
    "Report> waiting for the signal of row %d (%s) for %lu s: its setup still runs\n";
constexpr const char* REPORT_WAITING_SETUP_ENDED =
    "Report> waiting for the signal of row %d (%s) for %lu s: its setup ended with %lu\n";
// Before a run completes it asks the Installer again for every row it started: the row, its
// display name, the version found (or none) and the medium's version of it.
constexpr const char* REPORT_END_INSTALLED =
    "Report> at the end row %d (%s) is installed, version %d.%d.%d (the medium's %d.%d.%d)\n";
constexpr const char* REPORT_END_NOT_INSTALLED =
    "Report> at the end row %d (%s) is not installed (the medium's %d.%d.%d)\n";

// The plan of a run, written before its first action (and, with /plan, instead of the run): one
// line per action in order, then how the run ends when everything goes as planned. A box: its
// English number and text; a removal: row, name, product code and installed version; a start:
// row, name and its whole command line; what is done before or after a start.
constexpr const char* REPORT_PLAN_PREFIX = "Report> plan ";
constexpr const char* REPORT_PLAN_BOX = "Report> plan box %u: %s\n";
constexpr const char* REPORT_PLAN_REMOVE =
    "Report> plan remove row %d: %s, product %s, version %d.%d.%d\n";
constexpr const char* REPORT_PLAN_BEFORE = "Report> plan before row %d: %s\n";
constexpr const char* REPORT_PLAN_START = "Report> plan start row %d (%s), command line: %s\n";
constexpr const char* REPORT_PLAN_AFTER = "Report> plan after row %d: %s\n";
// The plan's outcome, as the outcome line: the keyword alone when there is nothing to say.
constexpr const char* REPORT_PLAN_OUTCOME = "Report> plan outcome %s: %s\n";
constexpr const char* REPORT_PLAN_OUTCOME_ALONE = "Report> plan outcome %s\n";
// A removal or a start of the run that is not the plan's next one (the machine or the medium
// changed meanwhile: a setup installed elsewhere, a product went): what the run does, and what
// the plan said.
constexpr const char* REPORT_PLAN_DEPARTED = "Report> departed from the plan: %s; the plan: %s\n";

// How a run ended. Exactly one outcome line per run, written when the run ends.
enum class RunOutcome {
    Completed,         // every chosen package was installed; the success message followed
    NothingToInstall,  // no row needed installing
    Cancelled,         // the user cancelled a box or a dialog
    Refused,           // a message refused the run (the validation, the main product missing)
    MediumIncomplete,  // a setup program the medium should carry is missing
    PackageNotStarted, // a package's setup could not be started
    RemovalFailed,     // the Installer did not remove an installed copy
    ClosedFromOutside, // a later launcher (or another program) closed the launcher
    ClosedByWatchdog,  // the run had lasted an hour
    CleanupDone,       // /cleanall or /clean3 removed every product found
    CleanupFailed,     // /cleanall or /clean3 could not remove a product
    InstallerBusy,     // another installation went on for longer than the run waits
    AlreadyInstalled,  // the validation found every chosen component installed (message 61209)
    MainProductOpen,   // an unattended run waited in vain for the main product to be closed
    BadCommandLine,    // a switch, a name or a value of the command line was not understood
    ChoiceNotOffered,  // a choice of the command line is not offered by this medium here
    PackageFailed,     // a package's setup ended with an error, unsignalled, or left its row
                       // not installed at the medium's version
    Planned,           // /plan: the run's plan was written and nothing was changed
    HelpShown,         // /? or /help: the list of switches, and nothing else
    LogFailure,        // an unattended run's /log FILE could not be opened or was a link
    SurveyFailed,      // the Installer could not say whether a product is installed: nothing
                       // was changed
};

// The outcome line: the outcome's keyword, then what it concerns (the box, the message, the row
// and why, the product and the Installer's code, who closed the launcher); the keyword alone
// when there is nothing to say.
constexpr const char* REPORT_OUTCOME = "Report> outcome %s: %s\n";
constexpr const char* REPORT_OUTCOME_ALONE = "Report> outcome %s\n";
// Before the outcome of a run that ended before it looked at the machine (a command line it
// refused, an Installer busy for longer than it waits, a close meanwhile).
constexpr const char* REPORT_NOT_SURVEYED =
    "Report> machine not surveyed: the run ended before its survey\n";
// The process's exit code, as the launcher ends.
constexpr const char* REPORT_EXIT_CODE = "Report> exit code %lu\n";

// The exit code of an unattended (/quiet) run tells its outcome: the Windows Installer's own
// values where one fits, the launcher's own above 20000 for the others. Interactive runs end with
// 0 whatever happened.
constexpr unsigned long EXIT_SUCCESS_CODE = 0;               // ERROR_SUCCESS
constexpr unsigned long EXIT_INSTALL_USEREXIT = 1602;        // ERROR_INSTALL_USEREXIT
constexpr unsigned long EXIT_INSTALL_FAILURE = 1603;         // ERROR_INSTALL_FAILURE
constexpr unsigned long EXIT_INSTALL_SOURCE_ABSENT = 1612;   // ERROR_INSTALL_SOURCE_ABSENT
constexpr unsigned long EXIT_INSTALL_ALREADY_RUNNING = 1618; // ERROR_INSTALL_ALREADY_RUNNING
constexpr unsigned long EXIT_INSTALL_LOG_FAILURE = 1622;     // ERROR_INSTALL_LOG_FAILURE
constexpr unsigned long EXIT_INVALID_COMMAND_LINE = 1639;    // ERROR_INVALID_COMMAND_LINE
constexpr unsigned long EXIT_TIMEOUT = 1460;                 // ERROR_TIMEOUT
constexpr unsigned long EXIT_REFUSED = 20001;
constexpr unsigned long EXIT_MAIN_PRODUCT_OPEN = 20002;
constexpr unsigned long EXIT_CHOICE_NOT_OFFERED = 20003;
// A run that completed while a component's setup asked for a restart, as the Installer's own
// ERROR_SUCCESS_REBOOT_REQUIRED; the launcher never restarts anything itself.
constexpr unsigned long EXIT_RESTART_REQUIRED = 3010;

// A component setup's exit code: a success that asks for a restart (ERROR_SUCCESS_REBOOT_REQUIRED,
// or ERROR_SUCCESS_REBOOT_INITIATED: the setup has begun one), and a success of any kind.
constexpr bool SetupAskedForRestart(unsigned long exitCode) {
    return exitCode == 3010 || exitCode == 1641;
}
constexpr bool SetupSucceeded(unsigned long exitCode) {
    return exitCode == 0 || SetupAskedForRestart(exitCode);
}

struct RunOutcomeText {
    RunOutcome outcome;
    const char* keyword;    // in the outcome line
    unsigned long exitCode; // of an unattended run
    // The failing component's own code (the Installer's answer to a removal, the exit code of a
    // setup), when one is known, is the exit code instead.
    bool bComponentCodeFirst;
};

// Inline: one copy in a program, however many of its files read it. The words for a reader of
// the summary are the viewer's alone (common/RunOutcomeDescriptions.h).
inline constexpr RunOutcomeText kRunOutcomeTexts[] = {
    {RunOutcome::Completed, "completed", EXIT_SUCCESS_CODE, false},
    {RunOutcome::NothingToInstall, "nothing-to-install", EXIT_SUCCESS_CODE, false},
    {RunOutcome::Cancelled, "cancelled", EXIT_INSTALL_USEREXIT, false},
    {RunOutcome::Refused, "refused", EXIT_REFUSED, false},
    {RunOutcome::MediumIncomplete, "medium-incomplete", EXIT_INSTALL_SOURCE_ABSENT, false},
    {RunOutcome::PackageNotStarted, "package-not-started", EXIT_INSTALL_FAILURE, false},
    {RunOutcome::RemovalFailed, "removal-failed", EXIT_INSTALL_FAILURE, true},
    {RunOutcome::ClosedFromOutside, "closed", EXIT_INSTALL_ALREADY_RUNNING, false},
    {RunOutcome::ClosedByWatchdog, "watchdog", EXIT_TIMEOUT, false},
    {RunOutcome::CleanupDone, "cleanup-done", EXIT_SUCCESS_CODE, false},
    {RunOutcome::CleanupFailed, "cleanup-failed", EXIT_INSTALL_FAILURE, true},
    {RunOutcome::InstallerBusy, "installer-busy", EXIT_INSTALL_ALREADY_RUNNING, false},
    {RunOutcome::AlreadyInstalled, "already-installed", EXIT_SUCCESS_CODE, false},
    {RunOutcome::MainProductOpen, "main-product-open", EXIT_MAIN_PRODUCT_OPEN, false},
    {RunOutcome::BadCommandLine, "bad-command-line", EXIT_INVALID_COMMAND_LINE, false},
    {RunOutcome::ChoiceNotOffered, "choice-not-offered", EXIT_CHOICE_NOT_OFFERED, false},
    {RunOutcome::PackageFailed, "package-failed", EXIT_INSTALL_FAILURE, true},
    // An unattended /plan ends with the code of the outcome its plan foresees instead.
    {RunOutcome::Planned, "planned", EXIT_SUCCESS_CODE, false},
    {RunOutcome::HelpShown, "help", EXIT_SUCCESS_CODE, false},
    {RunOutcome::LogFailure, "log-failed", EXIT_INSTALL_LOG_FAILURE, false},
    // The Installer's own answer (1627, say) is the exit code.
    {RunOutcome::SurveyFailed, "survey-failed", EXIT_INSTALL_FAILURE, true},
};

constexpr const RunOutcomeText& OutcomeText(RunOutcome outcome) {
    for (const RunOutcomeText& text : kRunOutcomeTexts) {
        if (text.outcome == outcome)
            return text;
    }
    return kRunOutcomeTexts[0];
}

// Every outcome has its row, in the order of the enumeration.
constexpr bool OutcomeTextsComplete() {
    int index = 0;
    for (const RunOutcomeText& text : kRunOutcomeTexts) {
        if (static_cast<int>(text.outcome) != index++)
            return false;
    }
    return index == static_cast<int>(RunOutcome::SurveyFailed) + 1;
}
static_assert(OutcomeTextsComplete(), "one text per outcome, in order");

// The exit code of an unattended run that ended with `outcome`; `componentCode` is the failing
// component's own code, 0 when none is known.
constexpr unsigned long ExitCodeOf(RunOutcome outcome, unsigned long componentCode) {
    const RunOutcomeText& text = OutcomeText(outcome);
    return text.bComponentCodeFirst && componentCode != 0 ? componentCode : text.exitCode;
}
