// CRun: one run of the launcher, from the survey to its outcome. It owns the run's state, asks
// the user through IRunUser and needs of its host (the frame) only the watchdog and a wait that
// keeps the launcher's messages flowing. The driver (launcher/Driver.cpp) and the package
// sequencing (launcher/Sequencing.cpp) are its operations.
#pragma once

#include <windows.h>

#include "common/RunReport.h"
#include "framework/FunctionRef.h"
#include "framework/Handle.h"
#include "framework/String.h"
#include "launcher/RunOptions.h"
#include "plan/Plan.h"
#include "state/RunUser.h"
#include "state/SetupState.h"

class IRunHost {
  public:
    // The run's installation process has started: the launcher ends itself one hour from now.
    virtual void StartWatchdog() = 0;
    // Waits while `condition` holds, handling the launcher's messages, at most `patienceMs`.
    // False when it still held then. A close of the run ends the wait at once.
    virtual bool WaitWhile(CFunctionRef<bool()> condition, DWORD patienceMs) = 0;

  protected:
    ~IRunHost() = default;
};

// The window class of the running main product's toolbar: the run does not install while one
// exists.
constexpr const char* MAIN_PRODUCT_TOOLBAR_CLASS = "ScrivoToolbar";

// What the run is doing once one of its operations has returned.
enum class RunStep {
    PackageRunning, // a component setup runs; its completion signal continues the run
    Ended,          // the run is over; the launcher closes
};

class CRun {
  public:
    CRun(const Distribution& distribution, const RunOptions& options, IRunUser& user,
         IRunHost& host);
    CRun(const CRun&) = delete;
    CRun& operator=(const CRun&) = delete;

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
    // code, instead of waiting for the watchdog's hour. Answers PackageRunning while the setup
    // runs or ended well (a restart asked for is remembered; its signal may still come).
    RunStep CheckRunningSetup();
    // Traces the end of every setup the run started that has ended since it last looked.
    void NoteEndedSetups();
    // The minute's line while the run waits: for which row, how long, and its setup's state.
    void ReportWaiting();

    // When the running package's setup was started: a signal posted before is not its end.
    DWORD PackageStartTick() const { return m_dwPackageStartTick; }
    // The main product is absent because an upgrade removed it (this run, or an earlier one that
    // did not finish) and its setup has not been started: the upgrade marker stays when the
    // launcher closes, so that the next run installs it again.
    bool KeepsUpgradeMarker() const;
    const CSetupState& State() const { return m_state; }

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
    // rows and leaves the outcome to the close).
    bool SurveyMachine();
    void ReportProductsFound() const;
    // A box of message `id` in the run's language; with `launcherTitle`, titled with the
    // launcher's box title, else the application's box.
    int AskMessage(unsigned id, UINT type, bool launcherTitle);
    int AskText(unsigned id, const char* text, UINT type, bool launcherTitle);
    RunStep RunCleanup();
    // Makes the run's plan from what the survey found, the medium as it is now, the choices and
    // the mode, and writes it (the report lines of the plan) before the run's first action.
    void PlanTheRun(const ChoicesMade& choices);
    // A removal (no command line) or a start of row `row` that the run is about to do, against
    // the plan's next one; a departure is traced.
    void FollowPlan(PlanActionKind kind, int row, const char* commandLine = "");
    // The command line's refusal, before anything is looked at: a switch or name not understood,
    // or choices given to a run that asks none. False, the run ended, when refused.
    bool AcceptCommandLine();
    // Refuses the run for what the command line asks: the error box (not shown with nobody at
    // the screen), then the outcome.
    RunStep RefuseCommandLine(RunOutcome outcome, const char* why);
    // With nobody at the screen: waits for the main product to be closed, as long as the
    // command line allows. False, the run ended, when it was not closed in time.
    bool WaitForMainProductToClose();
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
    bool WaitWhileInstallerBusy(const char* before);
    // The run's end when the Installer stayed busy before `before`.
    RunStep EndInstallerBusy(const char* before);
    // Waits, with the wait window shown and the launcher's messages handled, until the earlier
    // launchers asked to close at start have gone, at most half a minute.
    void WaitForEarlierLaunchers();
    bool EarlierLauncherRuns() const;
    // An upgrade marker with no main product installed: an earlier run removed it and never
    // installed it again. This run installs it when the medium carries its setup.
    void ResumeInterruptedUpgrade();
    // Starts package `index` (`m_nCurrentPackage`, which holds the index the next search starts
    // from, is `index` now), removing an installed copy first; shows 61216 when it cannot.
    RunStep InstallNextPackage(int index);
    // 61216 for package `index`, and the run's end with `outcome`.
    RunStep ReportProblem(int index, RunOutcome outcome, const char* detail);
    RunStep CannotStart(int index, const char* why);
    // The finished package's post-install actions, the next search, the gap and the next start
    // (its step in `step`); false when no package is left.
    bool FinishPackageAndStartNext(RunStep& step);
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
        // Its process, until its end has been seen.
        UniqueHandle process;
        bool bEnded = false;
        DWORD dwExitCode = 0;
    };

    const Distribution& m_distribution;
    CSetupState m_state;
    const RunOptions m_options;
    IRunUser& m_user;
    IRunHost& m_host;
    DWORD m_dwPackageStartTick = 0;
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
