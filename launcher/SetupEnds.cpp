// What a run learns of the component setups it started: each setup's end and exit code, the
// failure of one that ended without its completion signal, the minute's line while the run
// waits, and the check of the machine before the run completes.
#include "launcher/Run.h"

#include "catalog/CatalogTable.h"
#include "common/Trace.h"
#include "detection/InstallRules.h"
#include "detection/Survey.h"
#include "ui/resource.h"

namespace {

// How long, after the last package's signal, the run waits for setups that still run: a setup
// ends moments after its installation has run pkgping, and its exit code may ask for a restart.
constexpr unsigned long SETUP_END_PATIENCE_MS = 30000;

// How long the run waits for the completion signal of a package whose setup has ended well while
// the Installer is idle: a component's installation runs pkgping before its setup ends, so a
// signal that has not come by then is not coming.
constexpr std::uint32_t LATE_SIGNAL_PATIENCE_MS = 30000;

} // namespace

void CRun::NoteEndedSetups() {
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        StartedSetup& setup = m_setups[row];
        unsigned long exitCode = 0;
        if (!setup.process || !m_machine.processes.HasEnded(setup.process, exitCode))
            continue;
        m_machine.processes.Release(setup.process);
        setup.process = 0;
        setup.bEnded = true;
        setup.dwExitCode = exitCode;
        TraceMessage(REPORT_SETUP_ENDED, row, kCatalog[row].pszName, exitCode);
    }
}

RunStep CRun::CheckRunningSetup() {
    if (m_bEnded || m_nRunningPackage < 0)
        return RunStep::PackageRunning;
    NoteEndedSetups();
    const int row = m_nRunningPackage;
    const StartedSetup& setup = m_setups[row];
    if (!setup.bEnded)
        return RunStep::PackageRunning;
    if (SetupSucceeded(setup.dwExitCode))
        return AwaitLateSignal(row);
    m_nComponentCode = setup.dwExitCode;
    CString detail;
    detail.Format("row %d (%s): its setup ended with %lu and sent no completion signal", row,
                  kCatalog[row].pszName, setup.dwExitCode);
    return ReportProblem(row, RunOutcome::PackageFailed, detail);
}

RunStep CRun::AwaitLateSignal(int row) {
    StartedSetup& setup = m_setups[row];
    // A setup that ended well may have handed its installation on: while the Installer works,
    // the signal may still come, and the run waits as long as the watchdog lets it.
    if (m_machine.installer.IsBusy()) {
        setup.bIdleSeen = false;
        return RunStep::PackageRunning;
    }
    const std::uint32_t now = m_machine.clock.Ticks();
    if (!setup.bIdleSeen) {
        setup.bIdleSeen = true;
        setup.dwIdleSince = now;
    }
    if (now - setup.dwIdleSince < LATE_SIGNAL_PATIENCE_MS)
        return RunStep::PackageRunning;

    const CatalogEntry& entry = kCatalog[row];
    const unsigned long seconds = LATE_SIGNAL_PATIENCE_MS / 1000;
    const bool current = RefreshInstalledState(m_machine.installer, m_state.m_found, row) &&
                         !NeedsUpgrade(m_state.m_found, row);
    if (current) {
        TraceMessage(REPORT_NO_SIGNAL_INSTALLED, row, entry.pszName, setup.dwExitCode, seconds);
        return OnPackageSignal();
    }
    TraceMessage(REPORT_NO_SIGNAL_NOT_INSTALLED, row, entry.pszName, setup.dwExitCode, seconds);
    // Its success code is no exit code of a failure: the Installer's ERROR_INSTALL_FAILURE is.
    m_nComponentCode = 0;
    CString detail;
    detail.Format("row %d (%s): its setup ended with %lu and sent no completion signal, and the "
                  "Installer does not have it at the medium's version",
                  row, entry.pszName, setup.dwExitCode);
    return ReportProblem(row, RunOutcome::PackageFailed, detail);
}

void CRun::ReportWaiting() {
    if (m_bEnded || m_nRunningPackage < 0)
        return;
    NoteEndedSetups();
    const int row = m_nRunningPackage;
    const StartedSetup& setup = m_setups[row];
    const unsigned long seconds = (m_machine.clock.Ticks() - m_dwPackageStartTick) / 1000;
    if (setup.bEnded)
        TraceMessage(REPORT_WAITING_SETUP_ENDED, row, kCatalog[row].pszName, seconds,
                     setup.dwExitCode);
    else
        TraceMessage(REPORT_WAITING_SETUP_RUNS, row, kCatalog[row].pszName, seconds);
}

bool CRun::AnySetupRuns() const {
    for (const StartedSetup& setup : m_setups) {
        unsigned long exitCode = 0;
        if (setup.process && !m_machine.processes.HasEnded(setup.process, exitCode))
            return true;
    }
    return false;
}

void CRun::WaitForStartedSetups() {
    m_window.WaitWhile([this] { return AnySetupRuns(); }, SETUP_END_PATIENCE_MS);
    NoteEndedSetups();
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        if (m_setups[row].process)
            TraceMessage("CRun::WaitForStartedSetups() the setup of row %d still runs: its exit "
                         "code is not known\n",
                         row);
    }
}

CString CRun::RestartRequests() const {
    CString rows;
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        const StartedSetup& setup = m_setups[row];
        if (!setup.bEnded || !SetupAskedForRestart(setup.dwExitCode))
            continue;
        CString one;
        one.Format("%srow %d (%s)", rows.IsEmpty() ? "" : ", ", row, kCatalog[row].pszName);
        rows += one;
    }
    return rows;
}

int CRun::FirstRowNotInstalled(CString& detail) {
    int first = -1;
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        if (!m_setups[index].bStarted)
            continue;
        const CatalogEntry& entry = kCatalog[index];
        const FoundProduct& row = m_state.m_found.rows[index];
        // The install rules' own test: a row at the medium's version or newer is current, and the
        // next run would leave it alone.
        // Asked with the trace silenced, as the plan's queries are: the report lines below say
        // what the Installer answered, and the run sends no other text for it.
        bool current = false;
        {
            const CTraceSilence silence;
            current = RefreshInstalledState(m_machine.installer, m_state.m_found, index) &&
                      !NeedsUpgrade(m_state.m_found, index);
        }
        if (row.bInstalled)
            TraceMessage(REPORT_END_INSTALLED, index, entry.pszName, row.nInstMajor, row.nInstMinor,
                         row.nInstBuild, entry.nMajor, entry.nMinor, entry.nBuild);
        else
            TraceMessage(REPORT_END_NOT_INSTALLED, index, entry.pszName, entry.nMajor, entry.nMinor,
                         entry.nBuild);
        if (current || first >= 0)
            continue;
        first = index;
        if (row.bInstalled)
            detail.Format("row %d (%s): its setup signalled, but the Installer has it at %d.%d.%d, "
                          "older than the medium's %d.%d.%d",
                          index, entry.pszName, row.nInstMajor, row.nInstMinor, row.nInstBuild,
                          entry.nMajor, entry.nMinor, entry.nBuild);
        else
            detail.Format("row %d (%s): its setup signalled, but the Installer does not have it "
                          "installed",
                          index, entry.pszName);
        // A setup that signalled and then ended with an error said why itself.
        const StartedSetup& setup = m_setups[index];
        if (setup.bEnded && !SetupSucceeded(setup.dwExitCode))
            m_nComponentCode = setup.dwExitCode;
    }
    return first;
}

RunStep CRun::CompleteRun() {
    CString detail;
    const int missing = FirstRowNotInstalled(detail);
    if (missing >= 0)
        return ReportProblem(missing, RunOutcome::PackageFailed, detail);
    AskMessage(IDS_INSTALL_SUCCESS, BOX_SYSTEM_MODAL | BOX_ICON_INFORMATION, true);
    const CString restarts = RestartRequests();
    if (restarts.IsEmpty())
        return End(RunOutcome::Completed);
    CString asked;
    asked.Format("a restart is required, asked for by %s", restarts.c_str());
    return End(RunOutcome::Completed, asked);
}
