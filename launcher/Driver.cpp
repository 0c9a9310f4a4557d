// The installation driver: the start sequence of a run, from the survey to the first package.
#include "launcher/Run.h"

#include "cleanup/Cleanup.h"
#include "cleanup/CleanupRows.h"
#include "common/Trace.h"
#include "detection/InstallRules.h"
#include "detection/SourceCheck.h"
#include "detection/Survey.h"
#include "detection/Validation.h"
#include "detection/WindowsInstaller.h"
#include "launcher/UpgradeMarker.h"
#include "plan/PackageSearch.h"
#include "plan/RunLanguage.h"
#include "runner/CommandLine.h"
#include "ui/LanguageMap.h"
#include "ui/Preferences.h"
#include "ui/resource.h"

namespace {
// How long a run waits for an earlier launcher that was asked to close (it may be in the
// three-second gap between packages, or removing a product).
constexpr DWORD EARLIER_LAUNCHER_PATIENCE_MS = 30000;

constexpr const char kBeforeSurvey[] = "the survey";

constexpr const char* kLanguageNames[NUM_LANGUAGES] = {"English", "French", "German", "Spanish",
                                                       "Norwegian"};
} // namespace

CRun::CRun(const Distribution& distribution, const RunOptions& options, IRunUser& user,
           IRunHost& host)
    : m_distribution(distribution), m_state(distribution), m_options(options), m_user(user),
      m_host(host) {
    m_state.m_strRunFileStem = options.strRunFileStem;
}

void CRun::Record(RunOutcome outcome, const char* detail) {
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_outcome = outcome;
    m_strOutcomeDetail = detail;
}

void CRun::ReportOutcome() {
    if (!m_bEnded || m_bOutcomeReported)
        return;
    m_bOutcomeReported = true;
    if (!m_bSurveyed)
        TraceMessage(REPORT_NOT_SURVEYED);
    const char* keyword = OutcomeText(m_outcome).keyword;
    if (m_strOutcomeDetail.IsEmpty())
        TraceMessage(REPORT_OUTCOME_ALONE, keyword);
    else
        TraceMessage(REPORT_OUTCOME, keyword, m_strOutcomeDetail.c_str());
}

RunStep CRun::End(RunOutcome outcome, const char* detail) {
    if (!m_user.IsCloseRequested()) {
        Record(outcome, detail);
        ReportOutcome();
    }
    return RunStep::Ended;
}

void CRun::EndByClose(RunOutcome outcome, const char* detail) {
    Record(outcome, detail);
}

int CRun::AskText(unsigned id, const char* text, UINT type, bool launcherTitle) {
    CString title;
    if (launcherTitle)
        LoadMessageTitle(m_state, title);
    return m_user.Ask(BoxRequest{id, text, launcherTitle ? title.c_str() : nullptr, type});
}

int CRun::AskMessage(unsigned id, UINT type, bool launcherTitle) {
    CString text;
    text.Load(id == IDS_VOICES_NEED_MAIN_PRODUCT ? id : LocalizeId(m_state, id));
    return AskText(id, text, type, launcherTitle);
}

void CRun::ReportLanguage() const {
    const int language = m_state.m_nLanguage;
    TraceMessage(REPORT_LANGUAGE, language,
                 language >= 0 && language < NUM_LANGUAGES ? kLanguageNames[language] : "none");
}

void CRun::ReportProductsFound() const {
    for (int i = 0; i < NUM_COMPONENTS; ++i) {
        const ComponentStruct& row = m_state.m_Components[i];
        if (!row.bInstalled)
            continue;
        // Rows that repeat an earlier row's product are found with it.
        bool repeat = false;
        for (int earlier = 0; earlier < i && !repeat; ++earlier) {
            const ComponentStruct& other = m_state.m_Components[earlier];
            repeat = other.bInstalled && CString(other.pszProductCode) == row.pszProductCode;
        }
        if (!repeat)
            TraceMessage(REPORT_FOUND, i, row.pszName, row.pszProductCode, row.nInstMajor,
                         row.nInstMinor, row.nInstBuild, row.strInstallDir.c_str());
    }
}

RunStep CRun::RunCleanup() {
    PlanTheRun(ChoicesMade{});
    // With nobody at the screen the Installer shows nothing either; its code tells a failure.
    if (RemoveExistingInstallations(m_state, m_options.switches.bCleanAll ? 0 : 1,
                                    m_user.ShowsWindows() ? REMOVAL_UI_UNCHANGED : REMOVAL_UI_NONE,
                                    &m_nComponentCode)) {
        AskText(0, CLEANUP_DONE_TEXT, MB_ICONINFORMATION, false);
        return End(RunOutcome::CleanupDone);
    }
    AskText(0, m_state.m_strError, MB_ICONERROR, false);
    return End(RunOutcome::CleanupFailed, m_state.m_strError);
}

void CRun::ReportMedium() const {
    TraceMessage(REPORT_MEDIUM, m_state.IsAddVoicesMode()     ? REPORT_MEDIUM_ADD_VOICES
                                : m_state.IsUpgradeOnlyMode() ? REPORT_MEDIUM_UPGRADE_ONLY
                                                              : REPORT_MEDIUM_NORMAL);
}

bool CRun::SurveyMachine() {
    // The survey would take a product that another installation is adding for absent.
    if (!WaitWhileInstallerBusy(kBeforeSurvey)) {
        EndInstallerBusy(kBeforeSurvey);
        return false;
    }
    // A later launcher that asks this one to close during the survey need not wait for every
    // row's Installer query: the run ends as closed, before any box.
    if (!SurveyInstallations(m_state, [this] { return m_user.IsCloseRequested(); }))
        return false;
    m_bSurveyed = true;
    ReportProductsFound();
    m_state.m_nLanguage = ChooseRunLanguage(m_state);
    ReportLanguage();
    return true;
}

RunStep CRun::Start() {
    ReportMedium();
    if (!AcceptCommandLine())
        return RunStep::Ended;
    if (!SurveyMachine())
        return RunStep::Ended;
    // The survey blocks for seconds; a later launcher may have asked this one to close meanwhile.
    if (m_user.IsCloseRequested())
        return RunStep::Ended;

    if (m_options.switches.bCleanAll || m_options.switches.bClean3)
        return RunCleanup();

    ResumeInterruptedUpgrade();
    CString missing;
    if (!CheckSourcePaths(m_state, m_options.strLauncherFolder, m_user, &missing))
        return End(RunOutcome::MediumIncomplete, missing);

    const bool normalMode = !m_state.IsUpgradeOnlyMode() && !m_state.IsAddVoicesMode();
    if (normalMode) {
        CString refusal;
        if (!CollectUserPreferences(m_state, m_user, m_options.bVistaOrLater,
                                    m_options.switches.choices, &refusal))
            return refusal.IsEmpty() ? End(RunOutcome::Cancelled, m_user.LastQuestion())
                                     : RefuseCommandLine(RunOutcome::ChoiceNotOffered, refusal);
    }
    PlanTheRun(normalMode ? ChoicesOf(m_state) : ChoicesMade{});

    TraceMessage("Starting installation process\n");
    m_host.StartWatchdog();

    if (normalMode) {
        ComputeMustUpgradeFlags(m_state);
        unsigned messageId = 0;
        CString text;
        if (!ValidateVersions(m_state, &messageId) && messageId != 0 &&
            text.Load(LocalizeId(m_state, messageId))) {
            if (messageId == IDS_INSTALL_PROBLEM) {
                const CString format = text;
                text.Format(format, m_state.m_Components[COMPONENT_SCRIVO].pszName);
            }
            AskText(messageId, text, MB_SYSTEMMODAL | MB_ICONERROR, true);
            CString detail;
            detail.Format("message %u", messageId);
            return End(messageId == IDS_ALREADY_INSTALLED ? RunOutcome::AlreadyInstalled
                                                          : RunOutcome::Refused,
                       detail);
        }
    }

    if (m_state.IsAddVoicesMode()) {
        if (!m_state.m_Components[COMPONENT_SCRIVO].bInstalled) {
            AskMessage(IDS_VOICES_NEED_MAIN_PRODUCT, MB_SYSTEMMODAL | MB_ICONERROR, false);
            return End(RunOutcome::Refused, "message 61313");
        }
        if (AskMessage(IDS_VOICES_WILL_INSTALL, MB_SYSTEMMODAL | MB_ICONINFORMATION | MB_OKCANCEL,
                       false) != IDOK)
            return End(RunOutcome::Cancelled, m_user.LastQuestion());
    }

    // An earlier launcher removes the marker when it closes: a run that touches the marker does
    // so only once those are gone. It is not set for a run that is to end.
    if (ShouldInstall(m_state, COMPONENT_SCRIVO)) {
        WaitForEarlierLaunchers();
        if (m_user.IsCloseRequested())
            return RunStep::Ended;
        if (m_state.m_Components[COMPONENT_SCRIVO].bInstalled)
            SetUpgradeMarker();
        else if (!m_state.m_bResumeScrivoUpgrade)
            DeleteUpgradeMarker();
    }

    if (!m_user.ShowsWindows() && !WaitForMainProductToClose())
        return RunStep::Ended;
    while (m_user.ShowsWindows() && FindWindowA(MAIN_PRODUCT_TOOLBAR_CLASS, nullptr)) {
        if (AskMessage(IDS_EXIT_MAIN_PRODUCT, MB_ICONINFORMATION | MB_OKCANCEL, false) != IDOK)
            return End(RunOutcome::Cancelled, m_user.LastQuestion());
    }

    m_state.m_nCurrentPackage = 0;
    TraceMessage("About to call FindNextPackage\n");
    int next = 0;
    if (!FindNextPackageToInstall(m_state, 0, next))
        return End(RunOutcome::NothingToInstall);
    m_state.m_nCurrentPackage = next;
    TraceMessage("Installing component: %d\n", next);
    return InstallNextPackage(next);
}

void CRun::ResumeInterruptedUpgrade() {
    if (m_state.m_Components[COMPONENT_SCRIVO].bInstalled || !UpgradeMarkerExists() ||
        !CanStartSetup(m_state, COMPONENT_SCRIVO))
        return;
    m_state.m_bResumeScrivoUpgrade = 1;
    TraceMessage("CMainFrame::OnStartSetup() Scrivo was removed by an upgrade that did not "
                 "finish: it is installed again\n");
}

bool CRun::KeepsUpgradeMarker() const {
    return (m_bScrivoRemoved || m_state.m_bResumeScrivoUpgrade) && !m_bScrivoStarted;
}

CRun::CWaitWindow::CWaitWindow(CRun& run) : m_run(run) {
    if (m_run.m_nWaitWindows++ > 0)
        return;
    CString text;
    text.Load(LocalizeId(m_run.m_state, IDS_PLEASE_WAIT));
    m_run.m_user.ShowWait(text);
}

CRun::CWaitWindow::~CWaitWindow() {
    if (--m_run.m_nWaitWindows == 0)
        m_run.m_user.HideWait();
}

bool CRun::WaitWhileInstallerBusy(const char* before) {
    if (!IsInstallerBusy())
        return true;
    TraceMessage("CRun::WaitWhileInstallerBusy() another installation is in progress, waiting\n");
    TraceMessage(REPORT_INSTALLER_WAIT, before);
    const DWORD start = GetTickCount();
    const CWaitWindow wait(*this);
    const bool free =
        m_host.WaitWhile([] { return IsInstallerBusy(); }, m_options.dwInstallerBusyPatienceMs);
    const DWORD waited = GetTickCount() - start;
    const bool closed = m_user.IsCloseRequested();
    TraceMessage(REPORT_INSTALLER_WAITED, waited / 1000, waited % 1000, before,
                 free     ? REPORT_INSTALLER_FREE
                 : closed ? REPORT_INSTALLER_WAIT_CLOSED
                          : REPORT_INSTALLER_STILL_BUSY);
    if (free)
        return true;
    if (!closed)
        TraceMessage("CRun::WaitWhileInstallerBusy() the other installation has not finished, "
                     "giving up\n");
    return false;
}

RunStep CRun::EndInstallerBusy(const char* before) {
    CString detail;
    detail.Format("another installation held the Installer for more than %lu s, before %s",
                  m_options.dwInstallerBusyPatienceMs / 1000, before);
    return End(RunOutcome::InstallerBusy, detail);
}

bool CRun::EarlierLauncherRuns() const {
    for (int i = 0; i < m_options.nEarlierLaunchers; ++i) {
        if (IsWindow(m_options.hEarlierLaunchers[i]))
            return true;
    }
    return false;
}

void CRun::WaitForEarlierLaunchers() {
    if (!EarlierLauncherRuns())
        return;
    TraceMessage("CMainFrame::OnStartSetup() waiting for the earlier launcher to close\n");
    const CWaitWindow wait(*this);
    const bool gone =
        m_host.WaitWhile([this] { return EarlierLauncherRuns(); }, EARLIER_LAUNCHER_PATIENCE_MS);
    if (!gone && !m_user.IsCloseRequested())
        TraceMessage("CMainFrame::OnStartSetup() the earlier launcher is still there, going "
                     "on\n");
}
