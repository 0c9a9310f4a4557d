// Package sequencing: carry out a package step (plan/PackageStep.h: an installed copy removed
// first, the actions before the start, the start) and, on each completion signal, run the
// finished step's post-install actions, decide the next step, wait three seconds and carry it
// out, until none is left.
#include "launcher/Run.h"

#include "catalog/CatalogTable.h"
#include "common/Trace.h"
#include "detection/Removal.h"
#include "detection/Survey.h"
#include "plan/PackageStep.h"
#include "runner/RunInstall.h"
#include "ui/LanguageMap.h"
#include "ui/resource.h"

namespace {

constexpr std::uint32_t PACKAGE_GAP_MS = 3000;

} // namespace

RunStep CRun::InstallNextPackage(PackageStep& step) {
    TraceMessage("InstallNextPackage> running install for package %d\n",
                 m_progress.m_nCurrentPackage);
    const int index = step.row;
    // An installed copy is removed only when the setup that replaces it is there now: the medium
    // was checked at the start, but a file can be gone since.
    if (!SetupProgramExists(m_machine.files, m_state.m_decided.m_nLanguage, index,
                            m_options.strLauncherFolder))
        return CannotStart(index, "its setup program is missing from the medium");
    if (!step.bStartable)
        return CannotStart(index, "its setup program could not be started");
    if (step.bAnnouncesUpgrade)
        AskMessage(IDS_WILL_UPGRADE, BOX_SYSTEM_MODAL | BOX_ICON_INFORMATION, true);

    // Nothing is removed or started once the run is to end; the removal's own window runs
    // messages, so a close can also arrive during it.
    if (m_user.IsCloseRequested())
        return RunStep::Ended;
    CString start;
    start.Format("the start of row %d", index);
    if (step.bRemovesInstalled) {
        const RunStep removal = RemoveBeforeStart(index, start);
        if (removal != RunStep::PackageRunning)
            return removal;
    } else if (!WaitWhileInstallerBusy(start)) {
        return EndInstallerBusy(start);
    }
    return StartPackage(step, start);
}

RunStep CRun::RemoveBeforeStart(int index, const char* start) {
    CString removal;
    removal.Format("the removal of row %d", index);
    if (!WaitWhileInstallerBusy(removal))
        return EndInstallerBusy(removal);
    FollowPlan(PlanActionKind::Remove, index);
    unsigned error = 0;
    if (!UninstallRow(m_machine, m_state.m_found, index, RemovalUiFor(m_user),
                      m_options.strRunFileStem, &error)) {
        m_nComponentCode = error;
        CString failure;
        failure.Format("row %d (%s), product %s: the Installer answered %u", index,
                       kCatalog[index].pszName, kCatalog[index].pszProductCode, error);
        return ReportProblem(index, RunOutcome::RemovalFailed, failure);
    }
    m_bScrivoRemoved = m_bScrivoRemoved || index == COMPONENT_SCRIVO;
    if (m_user.IsCloseRequested())
        return RunStep::Ended;
    if (!WaitWhileInstallerBusy(start))
        return EndInstallerBusy(start);
    return RunStep::PackageRunning;
}

RunStep CRun::StartPackage(PackageStep& step, const char* start) {
    const int index = step.row;
    if (step.bRemovesSpeechTokenEnum)
        m_machine.shell.DeleteAcapelaTokenEnum();
    if (step.bNotesMainProductShortcut) {
        m_progress.m_bScrivoIconPreviouslyExisted = m_machine.shell.ScrivoIconExists();
        TraceMessage("m_bScrivoIconPreviouslyExisted = %d\n",
                     m_progress.m_bScrivoIconPreviouslyExisted ? 1 : 0);
    }
    if (!step.strInstallLog.IsEmpty() &&
        !MakeInstallLog(m_machine.files, step.strInstallLog, index))
        DropInstallLog(m_state, m_setup, step);
    FollowPlan(PlanActionKind::Start, index, step.strCommandLine);
    // Another installation may take the Installer while the old Babel engine is removed.
    bool stillBusy = false;
    const auto mayStart = [this, start, &stillBusy] {
        stillBusy = !WaitWhileInstallerBusy(start) && !m_user.IsCloseRequested();
        return !stillBusy && !m_user.IsCloseRequested();
    };
    std::uint32_t startTick = 0;
    unsigned process = 0;
    const bool launched =
        RunInstall(m_machine, step.strCommandLine, step.bRemovesOldBabelEngine, m_user,
                   m_options.strRunFileStem, startTick, process, mayStart);
    if (stillBusy)
        return EndInstallerBusy(start);
    // The follow-ups wait for the completion signal, whether the setup started or not: a run
    // whose setup did not start ends before any signal can use them.
    m_progress.m_bPostInstallScrivo = step.bSurveysMainProductAgain;
    m_progress.m_bPostInstallTavlo = step.bMapsKeyboardSettings;
    m_progress.m_bRemoveNewShortcut = step.bRemovesNewShortcut;
    if (!launched)
        return CannotStart(index, "its setup program could not be started");
    m_watch.Started(index, process, startTick);
    m_progress.m_nCurrentPackage = index + 1;
    return RunStep::PackageRunning;
}

RunStep CRun::CannotStart(int index, const char* why) {
    CString detail;
    detail.Format("row %d (%s): %s", index, kCatalog[index].pszName, why);
    return ReportProblem(index, RunOutcome::PackageNotStarted, detail);
}

RunStep CRun::ReportProblem(int index, RunOutcome outcome, const char* detail) {
    if (m_user.IsCloseRequested())
        return RunStep::Ended;
    const CString format =
        m_machine.messages.Load(LocalizeId(m_state.m_decided.m_nLanguage, IDS_INSTALL_PROBLEM));
    CString text;
    text.Format(format, kCatalog[index].pszName);
    AskText(IDS_INSTALL_PROBLEM, text, BOX_SYSTEM_MODAL | BOX_ICON_ERROR, true);
    return End(outcome, detail);
}

void CRun::FinishMainProduct() {
    RefreshInstalledState(m_machine.installer, m_state.m_found, COMPONENT_SCRIVO);
    TraceMessage("Scrivo has been installed in: %s\n",
                 m_state.m_found.rows[COMPONENT_SCRIVO].strInstallDir.c_str());
    if (m_progress.m_bRemoveNewShortcut && !m_progress.m_bScrivoIconPreviouslyExisted) {
        TraceMessage("Trying to delete icon\n");
        m_machine.shell.DeleteScrivoShortcuts();
    }
}

RunStep CRun::OnPackageSignal() {
    RunStep step = RunStep::PackageRunning;
    bool found = false;
    {
        const CWaitWindow wait(*this);
        TraceMessage("Signal message received\n");
        found = FinishPackageAndStartNext(step);
        if (!found)
            m_watch.WaitForStartedSetups();
    }
    if (step == RunStep::Ended || m_user.IsCloseRequested())
        return RunStep::Ended;
    if (found)
        return step;
    return CompleteRun();
}

bool CRun::FinishPackageAndStartNext(RunStep& step) {
    if (m_progress.m_bPostInstallTavlo) {
        m_progress.m_bPostInstallTavlo = false;
        m_machine.shell.RegistryMapIniFile();
    }
    if (m_progress.m_bPostInstallScrivo) {
        m_progress.m_bPostInstallScrivo = false;
        FinishMainProduct();
    }

    const int start = m_progress.m_nCurrentPackage;
    PackageStep next;
    const bool found = DecideNextStep(m_state, m_setup, start, next);
    TraceMessage("CMainFrame::OnPackageSignal() FindNextPackageToInstall(%d) found %d: %s\n", start,
                 found ? next.row : -1, found ? "TRUE" : "FALSE");
    if (found) {
        // The gap handles no message but the wait window's painting: a signal, a close or a
        // timer waits in the queue, and a close that came meanwhile keeps the next package from
        // being started.
        m_machine.clock.WaitPaintingOnly(m_machine.clock.Ticks(), PACKAGE_GAP_MS);
        // The package's setup has ended meanwhile, as a rule: its exit code is known before the
        // next one starts.
        m_watch.NoteEndedSetups();
        m_progress.m_nCurrentPackage = next.row;
        step = InstallNextPackage(next);
    }
    return found;
}
