// The installation driver: the start sequence of a run, from the survey to the first package.
#include "launcher/Run.h"

#include "catalog/CatalogTable.h"
#include "cleanup/Cleanup.h"
#include "cleanup/CleanupRows.h"
#include "common/Trace.h"
#include "detection/CommandLine.h"
#include "detection/InstallRules.h"
#include "detection/SourceCheck.h"
#include "detection/Survey.h"
#include "detection/Validation.h"
#include "plan/PackageStep.h"
#include "plan/RunLanguage.h"
#include "ui/LanguageMap.h"
#include "ui/Preferences.h"
#include "ui/resource.h"

namespace {
// How long a run waits for an earlier launcher that was asked to close (it may be in the
// three-second gap between packages, or removing a product).
constexpr unsigned long EARLIER_LAUNCHER_PATIENCE_MS = 30000;

// Completes the phrase "before ..." in the trace and in the outcome detail.
constexpr const char kBeforeSurvey[] = "the survey";

constexpr const char* kLanguageNames[NUM_LANGUAGES] = {"English", "French", "German", "Spanish",
                                                       "Norwegian"};

// What the run says of every setup it starts: the command line's, and the stem of the
// Installer's logs that start-up chose.
SetupOptions SetupOptionsOfRun(const RunOptions& options) {
    SetupOptions setup = SetupOptionsOf(options.switches);
    setup.strInstallLogStem = options.strInstallLogStem;
    return setup;
}
} // namespace

CRun::CRun(const Distribution& distribution, const RunOptions& options, IRunUser& user,
           IRunWindow& window, const RunMachine& machine)
    : m_user(user), m_window(window), m_machine(machine),
      m_protocol(*this, window, machine, options.switches.nTimeoutMinutes), m_options(options),
      m_setup(SetupOptionsOfRun(options)), m_state(distribution), m_watch(machine, window) {
    m_state.m_medium.strLauncherFolder = options.strLauncherFolder;
}

// The first outcome recorded wins; later calls change neither the outcome nor its detail.
void CRun::Record(RunOutcome outcome, const char* detail) {
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_outcome = outcome;
    m_strOutcomeDetail = detail;
}

// Writes nothing until an outcome is recorded, and writes it once however often it is called.
void CRun::ReportOutcome() {
    if (!m_bEnded || m_bOutcomeReported)
        return;
    m_bOutcomeReported = true;
    // Without a completed survey the trace holds no lines on products found, so the report says so
    // before the outcome.
    if (!m_bSurveyed)
        TraceMessage(REPORT_NOT_SURVEYED);
    const char* keyword = OutcomeText(m_outcome).keyword;
    if (m_strOutcomeDetail.IsEmpty())
        TraceMessage(REPORT_OUTCOME_ALONE, keyword);
    else
        TraceMessage(REPORT_OUTCOME, keyword, m_strOutcomeDetail.c_str());
}

// When a close has been requested, nothing is recorded or reported here and the outcome is left to
// EndByClose. The answer is the same in both cases, so callers can return this call directly.
RunStep CRun::End(RunOutcome outcome, const char* detail) {
    if (!m_user.IsCloseRequested()) {
        Record(outcome, detail);
        ReportOutcome();
    }
    return RunStep::Ended;
}

// Records without reporting; ReportOutcome has to be called separately.
void CRun::EndByClose(RunOutcome outcome, const char* detail) {
    Record(outcome, detail);
}

int CRun::AskText(unsigned id, const char* text, unsigned type, bool launcherTitle) {
    // The request holds only a pointer to the title, so the string must live until Ask returns.
    // Without a launcher title that pointer is null.
    CString title;
    if (launcherTitle)
        LoadMessageTitle(m_state.m_medium, m_machine.messages, title);
    return m_user.Ask(BoxRequest{id, text, launcherTitle ? title.c_str() : nullptr, type});
}

// The id is turned into the one for the run's language before loading, except
// IDS_VOICES_NEED_MAIN_PRODUCT, which is loaded as it stands.
int CRun::AskMessage(unsigned id, unsigned type, bool launcherTitle) {
    const CString text = m_machine.messages.Load(
        id == IDS_VOICES_NEED_MAIN_PRODUCT ? id : LocalizeId(m_state.m_decided.m_nLanguage, id));
    return AskText(id, text, type, launcherTitle);
}

// The range check keeps a language number outside the table from being used as an index; it is
// reported as "none".
void CRun::ReportLanguage() const {
    const int language = m_state.m_decided.m_nLanguage;
    TraceMessage(REPORT_LANGUAGE, language,
                 language >= 0 && language < NUM_LANGUAGES ? kLanguageNames[language] : "none");
}

void CRun::ReportProductsFound() const {
    const SurveyFindings& found = m_state.m_found;
    for (int i = 0; i < NUM_COMPONENTS; ++i) {
        const FoundProduct& row = found.rows[i];
        if (!row.bInstalled)
            continue;
        // Rows that repeat an earlier row's product are found with it.
        bool repeat = false;
        for (int earlier = 0; earlier < i && !repeat; ++earlier) {
            // Only an installed earlier row with the same product code hides this one: if rows 2
            // and 5 share a code and both are installed, row 2 alone is reported. The CString
            // makes the comparison one of texts, not of pointers.
            repeat = found.rows[earlier].bInstalled &&
                     CString(kCatalog[earlier].pszProductCode) == kCatalog[i].pszProductCode;
        }
        if (!repeat)
            TraceMessage(REPORT_FOUND, i, kCatalog[i].pszName, kCatalog[i].pszProductCode,
                         row.nInstMajor, row.nInstMinor, row.nInstBuild, row.strInstallDir.c_str());
    }
}

RunStep CRun::RunCleanup() {
    PlanTheRun();
    // Each removal waits while another installation holds the Installer, as a reinstall's does.
    CString before;
    const auto mayRemove = [this, &before](int row) {
        before.Format("the removal of row %d", row);
        return WaitWhileInstallerBusy(before);
    };
    // With nobody at the screen the Installer shows nothing either; its code tells a failure.
    const SetupSwitches& switches = m_options.switches;
    const int ui = m_user.ShowsWindows() ? REMOVAL_UI_UNCHANGED : REMOVAL_UI_NONE;
    int removed = 0;
    if (switches.bUninstall && switches.uninstall.bGiven) {
        if (AddOnGoesWithMainProduct(m_state.m_found, switches.uninstall))
            TraceMessage("CRun::RunCleanup() %s is removed with the main product it needs\n",
                         kCatalog[COMPONENT_VOCORA].pszName);
        removed = RemoveNamedInstallations(m_machine, m_state.m_found, switches.uninstall,
                                           m_options.strRunFileStem, m_strError, ui,
                                           &m_nComponentCode, mayRemove);
    } else {
        // /uninstall alone removes what /cleanall removes.
        removed = RemoveExistingInstallations(m_machine, m_state.m_found, switches.bClean3 ? 1 : 0,
                                              m_options.strRunFileStem, m_strError, ui,
                                              &m_nComponentCode, mayRemove);
    }
    if (removed) {
        AskText(0, CLEANUP_DONE_TEXT, BOX_ICON_INFORMATION, false);
        return End(RunOutcome::CleanupDone);
    }
    if (m_strError.IsEmpty())
        return m_user.IsCloseRequested() ? RunStep::Ended : EndInstallerBusy(before);
    AskText(0, m_strError, BOX_ICON_ERROR, false);
    return End(RunOutcome::CleanupFailed, m_strError);
}

void CRun::ReportMedium() const {
    const MediumContents& medium = m_state.m_medium;
    TraceMessage(REPORT_MEDIUM_OF_DISTRIBUTION,
                 medium.IsAddVoicesMode()     ? REPORT_MEDIUM_ADD_VOICES
                 : medium.IsUpgradeOnlyMode() ? REPORT_MEDIUM_UPGRADE_ONLY
                                              : REPORT_MEDIUM_NORMAL,
                 medium.distribution.pszName);
}

bool CRun::SurveyMachine() {
    // The survey would take a product that another installation is adding for absent.
    if (!WaitWhileInstallerBusy(kBeforeSurvey)) {
        EndInstallerBusy(kBeforeSurvey);
        return false;
    }
    // A later launcher that asks this one to close during the survey need not wait for every
    // row's Installer query: the run ends as closed, before any box.
    if (!SurveyInstallations(m_machine.installer, m_machine.files, m_state.m_found,
                             [this] { return m_user.IsCloseRequested(); })) {
        const int unanswered = FirstUnansweredRow(m_state.m_found);
        if (unanswered >= 0)
            EndUnansweredSurvey(unanswered);
        return false;
    }
    LookForOldBabelEngine(m_machine.installer, m_state.m_found);
    m_bSurveyed = true;
    ReportProductsFound();
    const FoundProduct& scrivo = m_state.m_found.rows[COMPONENT_SCRIVO];
    if (!m_options.switches.strTargetFolder.IsEmpty() && scrivo.bInstalled)
        TraceMessage("CRun::SurveyMachine() the target folder %s is ignored: Scrivo is installed "
                     "already, in %s\n",
                     m_options.switches.strTargetFolder.c_str(), scrivo.strInstallDir.c_str());
    ChooseRunLanguage(m_state.m_medium, m_state.m_found, m_state.m_decided);
    ReportLanguage();
    return true;
}

RunStep CRun::EndUnansweredSurvey(int row) {
    const CatalogEntry& entry = kCatalog[row];
    const unsigned error = m_state.m_found.rows[row].nQueryError;
    TraceMessage(REPORT_NOT_ANSWERED, row, entry.pszName, entry.pszProductCode, error,
                 m_machine.messages.SystemText(error).c_str());
    // What was found before the gap, and the language it gives, for the box.
    m_bSurveyed = true;
    ReportProductsFound();
    ChooseRunLanguage(m_state.m_medium, m_state.m_found, m_state.m_decided);
    ReportLanguage();
    m_nComponentCode = error;
    CString detail;
    detail.Format("row %d (%s), product %s: the Installer answered %u; nothing was changed", row,
                  entry.pszName, entry.pszProductCode, error);
    return ReportProblem(row, RunOutcome::SurveyFailed, detail);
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

    if (IsRemoval(m_options.switches))
        return RunCleanup();

    ResumeInterruptedUpgrade();
    if (!AcceptMedium())
        return RunStep::Ended;
    if (m_options.switches.bRepair)
        return StartRepair();
    if (m_state.m_medium.IsNormalMode() && !TakeChoices())
        return RunStep::Ended;
    PlanTheRun();

    TraceMessage("Starting installation process\n");
    m_protocol.StartWatchdog();
    if (m_state.m_medium.IsNormalMode() && !AcceptVersions())
        return RunStep::Ended;
    if (m_state.m_medium.IsAddVoicesMode() && !ConfirmAddedVoices())
        return RunStep::Ended;
    if (!MarkUpgrade())
        return RunStep::Ended;
    return StartFirstPackage();
}

bool CRun::AcceptMedium() {
    CString missing;
    const MediumContents& medium = m_state.m_medium;
    // A medium that lacks a setup program is refused with a box: the plan, which ends with that
    // box, comes before it, as it comes before every first action.
    bool complete = true;
    {
        const CTraceSilence silence;
        complete = CheckSourcePathsIn(medium, m_machine.files, m_options.strLauncherFolder,
                                      [](int, const char*, const char*) {});
    }
    if (!complete)
        PlanTheRun();
    if (CheckSourcePaths(medium, m_machine.files, m_options.strLauncherFolder, m_user, &missing))
        return true;
    End(RunOutcome::MediumIncomplete, missing);
    return false;
}

bool CRun::TakeChoices() {
    CString refusal;
    if (CollectUserPreferences(m_state.m_medium, m_state.m_found, m_state.m_decided.m_nLanguage,
                               m_state.m_chosen, m_user, m_machine.messages,
                               m_options.bVistaOrLater, m_options.switches.choices, &refusal))
        return true;
    if (refusal.IsEmpty())
        End(RunOutcome::Cancelled, m_user.LastQuestion());
    else
        RefuseCommandLine(RunOutcome::ChoiceNotOffered, refusal);
    return false;
}

bool CRun::AcceptVersions() {
    ComputeMustUpgradeFlags(m_state.m_found, m_state.m_chosen, m_state.m_decided);
    unsigned messageId = 0;
    const bool valid = ValidateVersions(m_state, &messageId);
    // A refusal whose text does not load goes on as if the validation had passed.
    CString text;
    if (!valid && messageId != 0)
        text = m_machine.messages.Load(LocalizeId(m_state.m_decided.m_nLanguage, messageId));
    if (text.IsEmpty())
        return true;
    if (messageId == IDS_INSTALL_PROBLEM) {
        const CString format = text;
        text.Format(format, kCatalog[COMPONENT_SCRIVO].pszName);
    }
    AskText(messageId, text, BOX_SYSTEM_MODAL | BOX_ICON_ERROR, true);
    CString detail;
    detail.Format("message %u", messageId);
    End(messageId == IDS_ALREADY_INSTALLED ? RunOutcome::AlreadyInstalled : RunOutcome::Refused,
        detail);
    return false;
}

bool CRun::ConfirmAddedVoices() {
    if (!m_state.m_found.rows[COMPONENT_SCRIVO].bInstalled) {
        AskMessage(IDS_VOICES_NEED_MAIN_PRODUCT, BOX_SYSTEM_MODAL | BOX_ICON_ERROR, false);
        End(RunOutcome::Refused, "message 61313");
        return false;
    }
    if (AskMessage(IDS_VOICES_WILL_INSTALL, BOX_SYSTEM_MODAL | BOX_ICON_INFORMATION | BOX_OK_CANCEL,
                   false) == ANSWER_OK)
        return true;
    End(RunOutcome::Cancelled, m_user.LastQuestion());
    return false;
}

bool CRun::MarkUpgrade() {
    // An earlier launcher removes the marker when it closes: a run that touches the marker does
    // so only once those are gone. It is not set for a run that is to end.
    if (!ShouldInstall(m_state, COMPONENT_SCRIVO))
        return true;
    WaitForEarlierLaunchers();
    if (m_user.IsCloseRequested())
        return false;
    if (m_state.m_found.rows[COMPONENT_SCRIVO].bInstalled)
        m_machine.shell.SetUpgradeMarker();
    else if (!m_state.m_decided.m_bResumeScrivoUpgrade)
        m_machine.shell.DeleteUpgradeMarker();
    return true;
}

RunStep CRun::StartRepair() {
    PlanTheRun();
    TraceMessage("Starting installation process\n");
    m_protocol.StartWatchdog();
    // The main product removed for its upgrade is installed again by the next run if this one
    // ends before its setup.
    const SurveyFindings& found = m_state.m_found;
    if (ShouldRepair(m_state.m_medium, found, COMPONENT_SCRIVO) &&
        !IsInstalledAtMediumVersion(found, COMPONENT_SCRIVO)) {
        WaitForEarlierLaunchers();
        if (m_user.IsCloseRequested())
            return RunStep::Ended;
        m_machine.shell.SetUpgradeMarker();
    }
    return StartFirstPackage();
}

RunStep CRun::StartFirstPackage() {
    if (!m_user.ShowsWindows() && !WaitForMainProductToClose())
        return RunStep::Ended;
    while (m_user.ShowsWindows() && m_machine.windows.MainProductRuns()) {
        if (AskMessage(IDS_EXIT_MAIN_PRODUCT, BOX_ICON_INFORMATION | BOX_OK_CANCEL, false) !=
            ANSWER_OK)
            return End(RunOutcome::Cancelled, m_user.LastQuestion());
    }

    m_progress.m_nCurrentPackage = 0;
    TraceMessage("About to call FindNextPackage\n");
    PackageStep first;
    if (!DecideNextStep(m_state, m_setup, 0, first))
        return End(RunOutcome::NothingToInstall);
    m_progress.m_nCurrentPackage = first.row;
    TraceMessage("Installing component: %d\n", first.row);
    return InstallNextPackage(first);
}

// The marker is read here, before this run sets or deletes it, so it still tells what an earlier
// run left behind.
void CRun::ResumeInterruptedUpgrade() {
    DecideUnfinishedUpgrade(m_state.m_medium, m_state.m_found,
                            m_machine.shell.UpgradeMarkerExists(), m_state.m_decided);
    if (!m_state.m_decided.m_bResumeScrivoUpgrade)
        return;
    TraceMessage("CMainFrame::OnStartSetup() Scrivo was removed by an upgrade that did not "
                 "finish: it is installed again\n");
}

bool CRun::KeepsUpgradeMarker() const {
    return (m_bScrivoRemoved || m_state.m_decided.m_bResumeScrivoUpgrade) &&
           !m_watch.Setup(COMPONENT_SCRIVO).bStarted;
}

// Waits can nest, and the count makes them share one window. The outermost sees 0 and shows it; an
// inner one only raises the count, for example from 1 to 2.
CRun::CWaitWindow::CWaitWindow(CRun& run) : m_run(run) {
    if (m_run.m_nWaitWindows++ > 0)
        return;
    const CString text = m_run.m_machine.messages.Load(
        LocalizeId(m_run.m_state.m_decided.m_nLanguage, IDS_PLEASE_WAIT));
    m_run.m_user.ShowWait(text);
}

// The window is hidden when the count returns to 0, so an inner wait that ends leaves the outer
// one's text on the screen.
CRun::CWaitWindow::~CWaitWindow() {
    if (--m_run.m_nWaitWindows == 0)
        m_run.m_user.HideWait();
}

// Answers true when the Installer is free, at once or within the patience. False means either that
// time ran out or that a close was requested, and the caller has to tell these apart.
bool CRun::WaitWhileInstallerBusy(const char* before) {
    if (!m_machine.installer.IsBusy())
        return true;
    TraceMessage("CRun::WaitWhileInstallerBusy() another installation is in progress, waiting\n");
    TraceMessage(REPORT_INSTALLER_WAIT, before);
    const std::uint32_t start = m_machine.clock.Ticks();
    const CWaitWindow wait(*this);
    const bool free = m_window.WaitWhile([this] { return m_machine.installer.IsBusy(); },
                                         m_options.dwInstallerBusyPatienceMs);
    // Unsigned 32-bit subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x00000100 gives 512 ms.
    const unsigned long waited = m_machine.clock.Ticks() - start;
    const bool closed = m_user.IsCloseRequested();
    // The time is split into seconds and milliseconds, so 2345 ms is passed as 2 and 345.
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

// The patience is given in whole seconds, rounded down. As this goes through End, a requested
// close keeps the outcome from being recorded.
RunStep CRun::EndInstallerBusy(const char* before) {
    CString detail;
    detail.Format("another installation held the Installer for more than %lu s, before %s",
                  m_options.dwInstallerBusyPatienceMs / 1000, before);
    return End(RunOutcome::InstallerBusy, detail);
}

// Returns nothing: the caller goes on after a timeout too and has to check for a close request
// itself.
void CRun::WaitForEarlierLaunchers() {
    if (!m_machine.windows.EarlierLauncherRuns())
        return;
    TraceMessage("CMainFrame::OnStartSetup() waiting for the earlier launcher to close\n");
    const CWaitWindow wait(*this);
    const bool gone = m_window.WaitWhile([this] { return m_machine.windows.EarlierLauncherRuns(); },
                                         EARLIER_LAUNCHER_PATIENCE_MS);
    // The trace line is for a real timeout only; a wait cut short by a close request is not
    // reported as one.
    if (!gone && !m_user.IsCloseRequested())
        TraceMessage("CMainFrame::OnStartSetup() the earlier launcher is still there, going "
                     "on\n");
}
