// CRun: one run of the launcher, from the survey to its outcome. It owns the run's state and how
// far it is, and its part in the window protocol: its phase (RunPhase.h: ReactTo decides what
// each message does), the completion signal kept while a handler waits, the close (who asked,
// whether a handler waits), the watchdog's expiry, and whether the upgrade marker stays. It asks
// the user through IRunUser, works on the machine through its interfaces (state/Machine.h), and
// asks of its window (IRunWindow) only to post itself a close, end the boxes, go, set a timer and
// wait while handling its messages. The window protocol (Protocol.cpp), the driver (Driver.cpp),
// the package sequencing (Sequencing.cpp), what the run learns of its setups (SetupEnds.cpp),
// the unattended run (Unattended.cpp) and the plan (Planning.cpp) are its operations.
// Platform-free.
#pragma once

#include <cstdint>

#include "common/RunReport.h"
#include "framework/FunctionRef.h"
#include "framework/String.h"
#include "launcher/RunOptions.h"
#include "launcher/RunPhase.h"
#include "plan/PackageStep.h"
#include "plan/Plan.h"
#include "state/Machine.h"
#include "state/RunUser.h"
#include "state/SetupState.h"

// The timers a run asks its window for; every timer message, whatever its id, runs the watchdog's
// test.
constexpr unsigned ID_TIMER_WATCHDOG = 100;
constexpr unsigned WATCHDOG_PERIOD_MS = 60000;
// How often the run looks whether a setup it started has ended, and whether the running
// package's setup has failed without a signal.
constexpr unsigned ID_TIMER_SETUP_WATCH = 101;
constexpr unsigned SETUP_WATCH_PERIOD_MS = 1000;

// What a run asks of its window (launcher/MainFrame.h; a stand-in in the tests).
class IRunWindow {
  public:
    // Posts the window a close of its own, handled from its queue.
    virtual void PostClose() = 0;
    // Ends every box and dialog of the launcher as if cancelled, and keeps new ones from
    // appearing: the launcher is ending.
    virtual void EndBoxes() = 0;
    // The window goes now; the launcher's message loop, and its process, end with it.
    virtual void Close() = 0;
    // The timer `id` ticks every `periodMs` until the window goes.
    virtual void SetTimer(unsigned id, unsigned periodMs) = 0;
    // A completion signal waits in the window's queue.
    virtual bool IsSignalQueued() = 0;
    // Waits while `condition` holds, handling the window's messages, at most `patienceMs`.
    // False when it still held then. A close of the run ends the wait at once.
    virtual bool WaitWhile(CFunctionRef<bool()> condition, unsigned long patienceMs) = 0;

  protected:
    ~IRunWindow() = default;
};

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

// What the run is doing once one of its operations has returned.
enum class RunStep {
    PackageRunning, // a component setup runs; its completion signal continues the run
    Ended,          // the run is over; the launcher closes
};

class CRun {
  public:
    CRun(const Distribution& distribution, const RunOptions& options, IRunUser& user,
         IRunWindow& window, const RunMachine& machine);
    CRun(const CRun&) = delete;
    CRun& operator=(const CRun&) = delete;

    // The window protocol, as the window hands it over; what each message does in the run's
    // phase is ReactTo's decision (RunPhase.h). The start message; a completion signal, posted at
    // tick `postedTick`; a close, from the later launcher of process `closerPid` when it named
    // itself (0: not known); a timer tick of timer `id`.
    void OnStartMessage();
    void OnSignalMessage(std::uint32_t postedTick);
    void OnCloseMessage(unsigned long closerPid);
    void OnTimer(unsigned id);
    // Any other handler of the window (another message, the About box) runs while one lives: a
    // close or a signal that comes meanwhile waits for it, and is taken once no handler runs.
    class CHandling {
      public:
        explicit CHandling(CRun& run);
        ~CHandling();
        CHandling(const CHandling&) = delete;
        CHandling& operator=(const CHandling&) = delete;

      private:
        CRun& m_run;
    };
    RunPhase Phase() const { return m_phase; }

    // The installation driver: survey, language, clean-up, the medium, the user's choices, the
    // validation, confirmations, the upgrade marker, the main product closed, the first package.
    RunStep Start();
    // The completion signal of the running package: its post-install actions, the gap, the next
    // package or the success message.
    RunStep OnPackageSignal();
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
    void EndByClose(RunOutcome outcome, const char* detail = "");
    // Traces the outcome of a run that has ended, once: "Report> outcome ...", after the line
    // that says the machine was not surveyed when the run ended before its survey.
    void ReportOutcome();
    bool HasEnded() const { return m_bEnded; }
    RunOutcome Outcome() const { return m_outcome; }
    // What the outcome concerns, as its report line says.
    const CString& OutcomeDetail() const { return m_strOutcomeDetail; }
    // The exit code of an unattended run: its outcome's, or the failing component's own; for
    // /plan, that of the outcome its plan foresees.
    unsigned long ExitCode() const;

    // While the run waits for the running package's signal: traces the end of every setup the
    // run started that has ended since; a package's setup that has ended with an error and no
    // completion signal (none is in the queue) ends the run with 61216 for it and the setup's exit
    // code, instead of waiting for the watchdog's hour. One that ended well is given a short
    // while for its signal (AwaitLateSignal). Answers PackageRunning while the setup runs or its
    // signal may still come (a restart asked for is remembered).
    RunStep CheckRunningSetup();
    // Traces the end of every setup the run started that has ended since it last looked.
    void NoteEndedSetups();
    // The running package's setup, row `row`, ended well and no signal is queued: once the
    // Installer has been idle for half a minute since, the Installer is asked about the row. At
    // the medium's version (or newer) the run goes on as after the signal, and the log says that
    // none came; otherwise 61216 and PackageFailed (1603 for an unattended run: the setup's code
    // was a success). While the Installer is busy (the setup handed its installation on) the run
    // waits on, as for a setup that still runs.
    RunStep AwaitLateSignal(int row);
    // The minute's line while the run waits: for which row, how long, and its setup's state.
    void ReportWaiting();

    // The main product is absent because an upgrade removed it (this run, or an earlier one that
    // did not finish) and its setup has not been started: the upgrade marker stays when the
    // launcher closes, so that the next run installs it again.
    bool KeepsUpgradeMarker() const;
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
    void WaitForStartedSetups();
    // The first row the run started that the Installer does not now have at the medium's version
    // (every row's finding traced), with what is wrong in `detail`; -1 when there is none.
    int FirstRowNotInstalled(CString& detail);
    // "row 3 (Acapela Core Files), ..." for the setups that asked for a restart; empty for none.
    CString RestartRequests() const;
    bool AnySetupRuns() const;

    // What the run knows of the setup it started for one row.
    struct StartedSetup {
        bool bStarted = false;
        // Its process (of the machine's processes), until its end has been seen; 0: none.
        unsigned process = 0;
        bool bEnded = false;
        unsigned long dwExitCode = 0;
        // Ended well with no signal: since when the Installer has been seen idle.
        bool bIdleSeen = false;
        std::uint32_t dwIdleSince = 0;
    };

    // The window protocol's message `message`, as ReactTo decides in the run's phase.
    void OnProtocolMessage(ProtocolMessage message, bool postedBeforePackage = false,
                           unsigned long closerPid = 0);
    // After the run's start or a signal: a package runs, or the window closes.
    void Continue(RunStep step);
    // A close from outside ends the run: the watchdog's, a later launcher's, or anyone else's.
    void EndRunByClose(unsigned long closerPid);
    // The window goes: the outcome is reported, the upgrade marker kept or removed.
    void CloseNow();
    // Every close removes the upgrade marker, unless the run leaves the main product removed.
    void KeepOrRemoveUpgradeMarker();
    // The ends of the setups the run started; a package's setup that failed without a signal
    // ends the run.
    void WatchRunningSetup();
    // Once no handler runs any more: a close or a signal that came meanwhile is taken now.
    void TakeWhatWaited();
    // The run's installation process has started: the launcher ends itself one hour from now.
    void StartWatchdog();

    CSetupState m_state;
    RunProgress m_progress;
    // The clean-up's error text, which the run shows.
    CString m_strError;
    const RunOptions m_options;
    // What the run says of every setup it starts; its steps and its plan read it.
    const SetupOptions m_setup;
    IRunUser& m_user;
    IRunWindow& m_window;
    const RunMachine m_machine;
    // When the run's installation process started; the watchdog measures from it.
    std::uint32_t m_dwStartTick = 0;
    // When the running package's setup was started: a signal posted before is not its end.
    std::uint32_t m_dwPackageStartTick = 0;
    RunPhase m_phase = RunPhase::Created;
    // Depth of the window's handlers running now; above 1 while a handler waits in a modal loop
    // that dispatches another message to the window.
    int m_nHandlerDepth = 0;
    // The running package's signal came while a handler waited.
    bool m_bSignalKept = false;
    // The watchdog has asked the window to close.
    bool m_bWatchdogExpired = false;
    // The row whose setup was started last, whose completion signal the run waits for; -1 before.
    int m_nRunningPackage = -1;
    StartedSetup m_setups[NUM_COMPONENTS];
    // The failing component's own code when it is known, for the exit code.
    unsigned m_nComponentCode = 0;
    bool m_bScrivoRemoved = false;
    bool m_bScrivoStarted = false;
    bool m_bEnded = false;
    bool m_bOutcomeReported = false;
    // The survey has run: a run that ends before it says so.
    bool m_bSurveyed = false;
    int m_nWaitWindows = 0;
    RunOutcome m_outcome = RunOutcome::Completed;
    CString m_strOutcomeDetail;
    RunPlan m_plan;
    bool m_bPlanned = false;
    // Where the run stands in its plan: the index of the next action to look at.
    int m_nPlanCursor = 0;
};
