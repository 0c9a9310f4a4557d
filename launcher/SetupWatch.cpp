// What a run learns of the component setups it started: each setup's end and exit code, the
// verdict on one that ended without its completion signal, the minute's line while the run
// waits, and the check of the machine before the run completes.
#include "launcher/SetupWatch.h"

#include "catalog/CatalogTable.h"
#include "common/RunReport.h"
#include "common/Trace.h"
#include "detection/InstallRules.h"
#include "detection/Survey.h"

namespace {

// How long, after the last package's signal, the run waits for setups that still run: a setup
// ends moments after its installation has run pkgping, and its exit code may ask for a restart.
constexpr unsigned long SETUP_END_PATIENCE_MS = 30000;

// How long the run waits for the completion signal of a package whose setup has ended well while
// the Installer is idle: a component's installation runs pkgping before its setup ends, so a
// signal that has not come by then is not coming.
constexpr std::uint32_t LATE_SIGNAL_PATIENCE_MS = 30000;

// Row `row` asked of the Installer again (into `found`): current by the install rules' own test,
// at the medium's version or newer, as the next run would leave it alone.
bool IsCurrentNow(IInstaller& installer, SurveyFindings& found, int row) {
    return RefreshInstalledState(installer, found, row) && !NeedsUpgrade(found, row);
}

} // namespace

void CSetupWatch::NoteEndedSetups() {
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        StartedSetup& setup = m_setups[row];
        unsigned long exitCode = 0;
        if (!setup.process || !m_processes.HasEnded(setup.process, exitCode))
            continue;
        m_processes.Release(setup.process);
        setup.process = 0;
        setup.bEnded = true;
        setup.dwExitCode = exitCode;
        TraceMessage(REPORT_SETUP_ENDED, row, kCatalog[row].pszName, exitCode);
    }
}

SetupVerdict CSetupWatch::CheckRunningSetup(SurveyFindings& found) {
    if (m_nRunningPackage < 0)
        return SetupVerdict::Running;
    NoteEndedSetups();
    const int row = m_nRunningPackage;
    StartedSetup& setup = m_setups[row];
    if (!setup.bEnded)
        return SetupVerdict::Running;
    if (!SetupSucceeded(setup.dwExitCode))
        return SetupVerdict::Failed;
    // A setup that ended well may have handed its installation on: while the Installer works,
    // the signal may still come, and the run waits as long as the watchdog lets it.
    if (m_installer.IsBusy()) {
        setup.bIdleSeen = false;
        return SetupVerdict::Running;
    }
    const std::uint32_t now = m_clock.Ticks();
    if (!setup.bIdleSeen) {
        setup.bIdleSeen = true;
        setup.dwIdleSince = now;
    }
    if (now - setup.dwIdleSince < LATE_SIGNAL_PATIENCE_MS)
        return SetupVerdict::Running;

    const CatalogEntry& entry = kCatalog[row];
    const unsigned long seconds = LATE_SIGNAL_PATIENCE_MS / 1000;
    if (IsCurrentNow(m_installer, found, row)) {
        TraceMessage(REPORT_NO_SIGNAL_INSTALLED, row, entry.pszName, setup.dwExitCode, seconds);
        return SetupVerdict::InstalledLate;
    }
    TraceMessage(REPORT_NO_SIGNAL_NOT_INSTALLED, row, entry.pszName, setup.dwExitCode, seconds);
    return SetupVerdict::NotInstalled;
}

void CSetupWatch::ReportWaiting() {
    if (m_nRunningPackage < 0)
        return;
    NoteEndedSetups();
    const int row = m_nRunningPackage;
    const StartedSetup& setup = m_setups[row];
    const unsigned long seconds = (m_clock.Ticks() - m_dwPackageStartTick) / 1000;
    if (setup.bEnded)
        TraceMessage(REPORT_WAITING_SETUP_ENDED, row, kCatalog[row].pszName, seconds,
                     setup.dwExitCode);
    else
        TraceMessage(REPORT_WAITING_SETUP_RUNS, row, kCatalog[row].pszName, seconds);
}

bool CSetupWatch::AnySetupRuns() const {
    for (const StartedSetup& setup : m_setups) {
        unsigned long exitCode = 0;
        if (setup.process && !m_processes.HasEnded(setup.process, exitCode))
            return true;
    }
    return false;
}

void CSetupWatch::WaitForStartedSetups() {
    m_window.WaitWhile([this] { return AnySetupRuns(); }, SETUP_END_PATIENCE_MS);
    NoteEndedSetups();
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        if (m_setups[row].process)
            TraceMessage("CRun::WaitForStartedSetups() the setup of row %d still runs: its exit "
                         "code is not known\n",
                         row);
    }
}

CString CSetupWatch::RestartRequests() const {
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

int CSetupWatch::FirstRowNotInstalled(SurveyFindings& found, CString& detail) {
    int first = -1;
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        if (!m_setups[index].bStarted)
            continue;
        const CatalogEntry& entry = kCatalog[index];
        const FoundProduct& row = found.rows[index];
        // Asked with the trace silenced, as the plan's queries are: the report lines below say
        // what the Installer answered, and the run sends no other text for it.
        bool current = false;
        {
            const CTraceSilence silence;
            current = IsCurrentNow(m_installer, found, index);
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
    }
    return first;
}
