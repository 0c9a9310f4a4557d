// CSetupWatch: what a run knows of the component setups it started. It traces each setup's end
// with its exit code, gives the verdict on the running package's setup while no signal waits,
// says the minute's line while the run waits, waits for the setups that still run after the last
// package, and makes the end check: the rows started that the Installer does not have. It
// answers verdicts; what the run shows and how it ends are the driver's (launcher/Run.h). It
// works on the machine's processes, Installer and clock, and waits through the run's window.
// Platform-free.
#pragma once

#include <cstdint>

#include "catalog/Catalog.h"
#include "framework/String.h"
#include "launcher/RunWindow.h"
#include "state/Machine.h"
#include "state/RunInputs.h"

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

// What the running package's setup has done, while no completion signal waits.
enum class SetupVerdict {
    Running,       // it runs, or its signal may still come
    Failed,        // it ended with an error
    InstalledLate, // it ended well, no signal came, and the Installer has the row current
    NotInstalled,  // it ended well, no signal came, and the Installer does not have the row current
};

class CSetupWatch {
  public:
    CSetupWatch(const RunMachine& machine, IRunWindow& window)
        : m_processes(machine.processes), m_installer(machine.installer), m_clock(machine.clock),
          m_window(window) {}
    CSetupWatch(const CSetupWatch&) = delete;
    CSetupWatch& operator=(const CSetupWatch&) = delete;

    // The setup of row `row` was started at tick `startTick` as process `process`: its package is
    // the running one, whose completion signal the run waits for.
    void Started(int row, unsigned process, std::uint32_t startTick) {
        m_setups[row].bStarted = true;
        m_setups[row].process = process;
        m_nRunningPackage = row;
        m_dwPackageStartTick = startTick;
    }
    // The row whose setup was started last; -1 before.
    int RunningPackage() const { return m_nRunningPackage; }
    // When the running package's setup was started: a signal posted before is not its end.
    std::uint32_t PackageStartTick() const { return m_dwPackageStartTick; }
    const StartedSetup& Setup(int row) const { return m_setups[row]; }

    // Traces the end of every setup started that has ended since it last looked.
    void NoteEndedSetups();
    // No completion signal waits: the running package's setup, its end traced. One that ended
    // well is given a short while for its signal: once the Installer has been idle for half a
    // minute since, the Installer is asked about the row (written into `found`), and the log
    // says that no signal came; while the Installer is busy (the setup handed its installation
    // on) it counts as running.
    [[nodiscard]] SetupVerdict CheckRunningSetup(SurveyFindings& found);
    // The minute's line while the run waits: for which row, how long, and its setup's state.
    void ReportWaiting();
    // After the last package's signal: waits, at most half a minute, while a setup started still
    // runs (its exit code may ask for a restart), and traces the ends.
    void WaitForStartedSetups();
    // "row 3 (Acapela Core Files), ..." for the setups that asked for a restart; empty for none.
    CString RestartRequests() const;
    // The first row started that the Installer does not now have at the medium's version (every
    // started row asked again, into `found`, and its finding traced), with what is wrong in
    // `detail`; -1 when there is none.
    [[nodiscard]] int FirstRowNotInstalled(SurveyFindings& found, CString& detail);

  private:
    bool AnySetupRuns() const;

    IProcesses& m_processes;
    IInstaller& m_installer;
    IClock& m_clock;
    IRunWindow& m_window;
    StartedSetup m_setups[NUM_COMPONENTS];
    int m_nRunningPackage = -1;
    std::uint32_t m_dwPackageStartTick = 0;
};
