// What the run does with the watch's verdicts: the running package's setup that ended without its
// signal, the minute's line, and the check of the machine before the run completes.
#include "launcher/Run.h"

#include "catalog/CatalogTable.h"
#include "ui/resource.h"

RunStep CRun::CheckRunningSetup() {
    if (m_bEnded)
        return RunStep::PackageRunning;
    const SetupVerdict verdict = m_watch.CheckRunningSetup(m_state.m_found);
    if (verdict == SetupVerdict::Running)
        return RunStep::PackageRunning;
    if (verdict == SetupVerdict::InstalledLate)
        return OnPackageSignal();
    const int row = m_watch.RunningPackage();
    const unsigned long exitCode = m_watch.Setup(row).dwExitCode;
    CString detail;
    detail.Format("row %d (%s): its setup ended with %lu and sent no completion signal", row,
                  kCatalog[row].pszName, exitCode);
    // A setup that ended well and left its row missing has no exit code of a failure: the
    // Installer's ERROR_INSTALL_FAILURE is its code.
    m_nComponentCode = verdict == SetupVerdict::Failed ? exitCode : 0;
    if (verdict == SetupVerdict::NotInstalled)
        detail += ", and the Installer does not have it at the medium's version";
    return ReportProblem(row, RunOutcome::PackageFailed, detail);
}

void CRun::ReportWaiting() {
    if (!m_bEnded)
        m_watch.ReportWaiting();
}

RunStep CRun::CompleteRun() {
    CString detail;
    const int missing = m_watch.FirstRowNotInstalled(m_state.m_found, detail);
    if (missing >= 0) {
        // A setup that signalled and then ended with an error said why itself.
        const StartedSetup& setup = m_watch.Setup(missing);
        if (setup.bEnded && !SetupSucceeded(setup.dwExitCode))
            m_nComponentCode = setup.dwExitCode;
        return ReportProblem(missing, RunOutcome::PackageFailed, detail);
    }
    AskMessage(IDS_INSTALL_SUCCESS, BOX_SYSTEM_MODAL | BOX_ICON_INFORMATION, true);
    const CString restarts = m_watch.RestartRequests();
    if (restarts.IsEmpty())
        return End(RunOutcome::Completed);
    CString asked;
    asked.Format("a restart is required, asked for by %s", restarts.c_str());
    return End(RunOutcome::Completed, asked);
}
