// The launcher's report of a run: the trace texts that say what the user was shown and answered,
// what was found and removed, and how the run ended. The launcher writes them beside its other
// trace lines; the trace viewer's summary reads them. Each text is one line: a box's line
// breaks are written as "\n" (a backslash and an n). Platform-free.
#pragma once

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

// The answers. "closed": a close from outside ended the box as if cancelled.
constexpr const char* REPORT_ANSWER_OK = "OK";
constexpr const char* REPORT_ANSWER_CANCEL = "Cancel";
constexpr const char* REPORT_ANSWER_CLOSED = "closed";
constexpr const char* REPORT_ANSWER_OTHER = "other";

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
};

// The outcome line: the outcome's keyword, then what it concerns (the box, the message, the row
// and why, the product and the Installer's code), or nothing.
constexpr const char* REPORT_OUTCOME = "Report> outcome %s: %s\n";

struct RunOutcomeText {
    RunOutcome outcome;
    const char* keyword;     // in the outcome line
    const char* description; // for a reader of the summary
};

constexpr RunOutcomeText kRunOutcomeTexts[] = {
    {RunOutcome::Completed, "completed",
     "completed: every chosen package was installed and the success message was shown"},
    {RunOutcome::NothingToInstall, "nothing-to-install",
     "nothing to do: everything this medium carries is installed and current"},
    {RunOutcome::Cancelled, "cancelled", "cancelled by the user"},
    {RunOutcome::Refused, "refused", "refused: the launcher showed why and installed nothing more"},
    {RunOutcome::MediumIncomplete, "medium-incomplete",
     "the medium is incomplete: a setup program it should carry is missing"},
    {RunOutcome::PackageNotStarted, "package-not-started",
     "failed: a package's setup program could not be started"},
    {RunOutcome::RemovalFailed, "removal-failed",
     "failed: the Windows Installer did not remove an installed copy"},
    {RunOutcome::ClosedFromOutside, "closed",
     "closed from outside (a launcher started later, or another program) before the end"},
    {RunOutcome::ClosedByWatchdog, "watchdog",
     "ended by the launcher's watchdog, an hour after the installation started"},
    {RunOutcome::CleanupDone, "cleanup-done", "clean-up done: every product found was removed"},
    {RunOutcome::CleanupFailed, "cleanup-failed",
     "clean-up failed: a product could not be removed"},
    {RunOutcome::InstallerBusy, "installer-busy",
     "stopped: another installation was in progress for longer than the launcher waits"},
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
    return index == static_cast<int>(RunOutcome::InstallerBusy) + 1;
}
static_assert(OutcomeTextsComplete(), "one text per outcome, in order");
