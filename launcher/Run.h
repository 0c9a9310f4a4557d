// CRun: one run of the launcher, from the survey to its outcome: the installation driver. It owns
// the run's state and how far it is, decides and carries out the run's steps (the survey, the
// language, the clean-up, the plan, the removals, the starts and the post-install actions) and
// its outcome; it owns the run's part in the window protocol (CRunProtocol, RunProtocol.h), which
// calls it back through IRunDriver, and the watch of the setups it started (CSetupWatch,
// SetupWatch.h), whose verdicts it turns into boxes and outcomes. It asks the user through
// IRunUser, works on the machine through its interfaces (state/Machine.h), and asks of its window
// (IRunWindow) only to post itself a close, end the boxes, go, set a timer and wait while handling
// its messages. The driver (Driver.cpp), the package sequencing (Sequencing.cpp), the unattended
// run (Unattended.cpp), the plan (Planning.cpp) and what the run does with the protocol's calls and
// the watch's verdicts (Run.cpp) are its operations. Platform-free.
#pragma once

#include <cstdint>

#include "common/RunReport.h"
#include "framework/FunctionRef.h"
#include "framework/String.h"
#include "launcher/RunOptions.h"
#include "launcher/RunPhase.h"
#include "launcher/RunProtocol.h"
#include "launcher/RunWindow.h"
#include "launcher/SetupWatch.h"
#include "plan/PackageStep.h"
#include "plan/Plan.h"
#include "state/Machine.h"
#include "state/RunUser.h"
#include "state/SetupState.h"

// How far the run is; written only by the run.
struct RunProgress {
    // Despite its name, the index the next package search starts from: the package found, then
    // that index + 1 once its setup has been started.
    int m_nCurrentPackage = 0;
    // A setup of the main product or of the keyboard product was started: its post-install
    // actions follow its completion signal.
    bool m_bPostInstallScrivo = false;
    bool m_bPostInstallTavlo = false;
    // With the main product's: a desktop shortcut its setup made goes (the step says when).
    bool m_bRemoveNewShortcut = false;
    // The main product's desktop shortcut was there before its setup was started.
    bool m_bScrivoIconPreviouslyExisted = false;
};

class CRun final : private IRunDriver {
  public:
    CRun(const Distribution& distribution, const RunOptions& options, IRunUser& user,
         IRunWindow& window, const RunMachine& machine);
    CRun(const CRun&) = delete;
    CRun& operator=(const CRun&) = delete;

    // The window protocol, as the window hands it over; what each message does in the run's
    // phase is ReactTo's decision (RunPhase.h). The start message; a completion signal, posted at
    // tick `postedTick`; a close, from the later launcher of process `closerPid` when it named
    // itself (0: not known); a timer tick of timer `id`.
    void OnStartMessage() { m_protocol.OnStartMessage(); }
    void OnSignalMessage(std::uint32_t postedTick) {
        m_protocol.OnSignalMessage(postedTick, m_watch.PackageStartTick());
    }
    void OnCloseMessage(unsigned long closerPid) { m_protocol.OnCloseMessage(closerPid); }
    void OnTimer(unsigned id) { m_protocol.OnTimer(id); }
    // Any other handler of the window (another message, the About box) runs while one lives: a
    // close or a signal that comes meanwhile waits for it, and is taken once no handler runs.
    class CHandling {
      public:
        explicit CHandling(CRun& run) : m_handling(run.m_protocol) {}

      private:
        const CRunProtocol::CHandling m_handling;
    };
    RunPhase Phase() const { return m_protocol.Phase(); }

    // The installation driver: survey, language, clean-up, the medium, the user's choices, the
    // validation, confirmations, the upgrade marker, the main product closed, the first package.
    RunStep Start() override;
    // The completion signal of the running package: its post-install actions, the gap, the next
    // package or the success message.
    RunStep OnPackageSignal() override;
    // /plan: the survey, the language and the command line's choices (or the dialogs'
    // preselected answers), then the plan, written; nothing is shown, removed or started. The
    // run ends as planned; with nobody at the screen its exit code is the plan's outcome's.
    RunStep PlanOnly();
    // The run's plan, once written.
    bool HasPlan() const { return m_bPlanned; }
    const RunPlan& Plan() const { return m_plan; }

    // A close from outside (`ClosedFromOutside` or `ClosedByWatchdog`, with who closed it in
    // `detail` when that is known) ends the run; it stands unless the run had ended before. It
    // is reported by ReportOutcome, once the box that the close ended has answered.
    void EndByClose(RunOutcome outcome, const char* detail = "") override;
    // Traces the outcome of a run that has ended, once: "Report> outcome ...", after the line
    // that says the machine was not surveyed when the run ended before its survey.
    void ReportOutcome() override;
    bool HasEnded() const { return m_bEnded; }
    RunOutcome Outcome() const { return m_outcome; }
    // What the outcome concerns, as its report line says.
    const CString& OutcomeDetail() const { return m_strOutcomeDetail; }
    // The exit code of an unattended run: its outcome's, or the failing component's own; for
    // /plan, that of the outcome its plan foresees.
    unsigned long ExitCode() const;

    // While the run waits for the running package's signal and none is queued, the watch's
    // verdict (CSetupWatch::CheckRunningSetup) on its setup: a setup that has ended with an error
    // ends the run with 61216 for it and the setup's exit code, instead of waiting for the
    // watchdog's hour. One that ended well and sent no signal while the Installer was idle for
    // half a minute: installed at the medium's version (or newer), the run goes on as after the
    // signal; otherwise 61216 and PackageFailed (1603 for an unattended run: the setup's code was
    // a success). Answers PackageRunning while the setup runs or its signal may still come (a
    // restart asked for is remembered).
    RunStep CheckRunningSetup() override;
    // Traces the end of every setup the run started that has ended since it last looked.
    void NoteEndedSetups() override { m_watch.NoteEndedSetups(); }
    // The minute's line while the run waits: for which row, how long, and its setup's state.
    void ReportWaiting() override;

    // The main product is absent because an upgrade removed it (this run, or an earlier one that
    // did not finish) and its setup has not been started: the upgrade marker stays when the
    // launcher closes, so that the next run installs it again.
    bool KeepsUpgradeMarker() const override;
    const CSetupState& State() const { return m_state; }
    const RunProgress& Progress() const { return m_progress; }

  private:
    // Ends the run with its outcome, traced at once; `detail` says what it concerns. A run that
    // is being closed from outside takes the close's outcome instead: the box it ends with was
    // cancelled by that close.
    RunStep End(RunOutcome outcome, const char* detail = "");
    void Record(RunOutcome outcome, const char* detail);
    void ReportLanguage() const;
    // The medium's mode, as the run's first report.
    void ReportMedium() const;
    // Waits while another installation is in progress, then surveys the machine and reports what
    // it found, chooses the run's language and reports it. False, the run ended, when the
    // Installer stayed busy, or when a close came during the survey (which stops between two
    // rows and leaves the outcome to the close), or when the Installer could not answer for a
    // row.
    [[nodiscard]] bool SurveyMachine();
    // The survey stopped at row `row`, which the Installer could not answer for: nothing is
    // decided from it. 61216 for that row, and the run ends before anything is changed, with the
    // Installer's answer as the failing component's code.
    RunStep EndUnansweredSurvey(int row);
    void ReportProductsFound() const;
    // A box of message `id` in the run's language; with `launcherTitle`, titled with the
    // launcher's box title, else the application's box.
    int AskMessage(unsigned id, unsigned type, bool launcherTitle);
    int AskText(unsigned id, const char* text, unsigned type, bool launcherTitle);
    RunStep RunCleanup();
    // The steps of the start, each false once the run has ended: the check of the medium (a
    // medium that lacks a setup program is refused, its plan written first); the user's choices
    // (cancelled, or the command line's refused); the validation of the versions (its box, and
    // the run refused or already installed); the add-voices confirmation (61313 without the main
    // product, 61309 cancelled); the upgrade marker, once the earlier launchers have gone.
    [[nodiscard]] bool AcceptMedium();
    [[nodiscard]] bool TakeChoices();
    [[nodiscard]] bool AcceptVersions();
    [[nodiscard]] bool ConfirmAddedVoices();
    [[nodiscard]] bool MarkUpgrade();
    // /repair, once the medium is checked: the plan, the watchdog, the upgrade marker when the
    // main product is to be upgraded, then the first package.
    RunStep StartRepair();
    // The main product closed (asked, or waited for with nobody at the screen), then the first
    // package of the run.
    RunStep StartFirstPackage();
    // Makes the run's plan from what the survey found, the medium as it is now, the choices (the
    // command line's when the run took none) and the mode, and writes it (the report lines of the
    // plan) before the run's first action.
    void PlanTheRun();
    // A removal (no command line) or a start of row `row` that the run is about to do, against
    // the plan's next one; a departure is traced.
    void FollowPlan(PlanActionKind kind, int row, const char* commandLine = "");
    // The command line's refusal, before anything is looked at: a switch or name not understood,
    // or choices given to a run that asks none. False, the run ended, when refused.
    [[nodiscard]] bool AcceptCommandLine();
    // Refuses the run for what the command line asks: the error box (not shown with nobody at
    // the screen), then the outcome.
    RunStep RefuseCommandLine(RunOutcome outcome, const char* why);
    // With nobody at the screen: waits for the main product to be closed, as long as the
    // command line allows. False, the run ended, when it was not closed in time.
    [[nodiscard]] bool WaitForMainProductToClose();
    // The wait window, shown while at least one scope lives: a wait inside the gap between two
    // packages keeps the window the gap shows.
    class CWaitWindow {
      public:
        explicit CWaitWindow(CRun& run);
        ~CWaitWindow();
        CWaitWindow(const CWaitWindow&) = delete;
        CWaitWindow& operator=(const CWaitWindow&) = delete;

      private:
        CRun& m_run;
    };
    // Waits while another installation is in progress (the Installer's execute mutex is held),
    // with the wait window shown, before the step `before` names ("the survey"); reports the
    // wait and how long it took. False when it still is after the run's patience, or when the
    // run is being closed.
    [[nodiscard]] bool WaitWhileInstallerBusy(const char* before);
    // The run's end when the Installer stayed busy before `before`.
    RunStep EndInstallerBusy(const char* before);
    // Waits, with the wait window shown and the launcher's messages handled, until the earlier
    // launchers asked to close at start have gone, at most half a minute.
    void WaitForEarlierLaunchers();
    // An upgrade marker with no main product installed: an earlier run removed it and never
    // installed it again. This run installs it when the medium carries its setup.
    void ResumeInterruptedUpgrade();
    // Carries out `step` (`m_nCurrentPackage`, which holds the index the next search starts
    // from, is its row now): the installed copy removed, the actions before the start, the
    // start; shows 61216 when it cannot.
    RunStep InstallNextPackage(PackageStep& step);
    // The installed copy of row `index` removed before `start`; PackageRunning when the start
    // may follow.
    RunStep RemoveBeforeStart(int index, const char* start);
    // The actions before the start of `step`, the Installer's log made (`step` loses it when the
    // file cannot be), the start.
    RunStep StartPackage(PackageStep& step, const char* start);
    // 61216 for package `index`, and the run's end with `outcome`.
    RunStep ReportProblem(int index, RunOutcome outcome, const char* detail);
    RunStep CannotStart(int index, const char* why);
    // The finished package's post-install actions, the next search, the gap and the next start
    // (its step in `step`); false when no package is left.
    [[nodiscard]] bool FinishPackageAndStartNext(RunStep& step);
    // The main product's post-install actions after its setup's signal.
    void FinishMainProduct();
    // After the last package's signal: the setups that still run are waited for (their exit
    // codes tell a restart), then each row started is asked of the Installer once more; a row
    // not installed at the medium's version ends the run as failed, else the success message.
    RunStep CompleteRun();

    // The members read most come first, where an offset from the run takes one byte of code.
    IRunUser& m_user;
    IRunWindow& m_window;
    const RunMachine m_machine;
    // The failing component's own code when it is known, for the exit code.
    unsigned m_nComponentCode = 0;
    bool m_bScrivoRemoved = false;
    bool m_bEnded = false;
    bool m_bOutcomeReported = false;
    // The survey has run: a run that ends before it says so.
    bool m_bSurveyed = false;
    bool m_bPlanned = false;
    int m_nWaitWindows = 0;
    RunOutcome m_outcome = RunOutcome::Completed;
    // Where the run stands in its plan: the index of the next action to look at.
    int m_nPlanCursor = 0;
    RunProgress m_progress;
    CString m_strOutcomeDetail;
    // The clean-up's error text, which the run shows.
    CString m_strError;
    CRunProtocol m_protocol;
    const RunOptions m_options;
    // What the run says of every setup it starts; its steps and its plan read it.
    const SetupOptions m_setup;
    CSetupState m_state;
    CSetupWatch m_watch;
    RunPlan m_plan;
};
