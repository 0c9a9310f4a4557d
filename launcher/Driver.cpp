// The installation driver: the start sequence of a run, from the survey to the first package.
#include "launcher/MainFrame.h"

#include "cleanup/Cleanup.h"
#include "common/Trace.h"
#include "detection/InstallRules.h"
#include "detection/SourceCheck.h"
#include "detection/Survey.h"
#include "detection/Validation.h"
#include "launcher/PackageSearch.h"
#include "launcher/SetupApp.h"
#include "ui/LanguageMap.h"
#include "ui/Preferences.h"
#include "ui/resource.h"

namespace {
constexpr const char* MAIN_PRODUCT_TOOLBAR_CLASS = "ScrivoToolbar";
// How long a run waits for an earlier launcher that was asked to close (it may be in the
// three-second gap between packages, or removing a product), and how often it looks.
constexpr DWORD EARLIER_LAUNCHER_PATIENCE_MS = 30000;
constexpr DWORD EARLIER_LAUNCHER_POLL_MS = 100;
} // namespace

void CMainFrame::ChooseLanguage() {
    const ComponentStruct& scrivo = m_Components[COMPONENT_SCRIVO];
    if (scrivo.bInstalled) {
        m_nLanguage = scrivo.nLanguage;
        return;
    }
    int available = 0;
    int only = LANGUAGE_NONE;
    for (int language = 0; language < NUM_LANGUAGES; ++language) {
        if (scrivo.pLangStructs && scrivo.pLangStructs[language].bAvailable) {
            ++available;
            only = language;
        }
    }
    if (available == 1)
        m_nLanguage = only;
}

LRESULT CMainFrame::OnStartSetup(WPARAM, LPARAM) {
    SurveyInstallations(*this);
    ChooseLanguage();
    // The survey blocks for seconds; a later launcher may have asked this one to close meanwhile.
    if (IsCloseRequested())
        return Close();

    const CVel12App& app = TheApp();
    if (app.m_bCleanAll || app.m_bClean3) {
        if (RemoveExistingInstallations(*this, app.m_bCleanAll ? 0 : 1))
            AppMessageBox("Existing installations successfully removed.", MB_ICONINFORMATION);
        else
            AppMessageBox(m_strError, MB_ICONERROR);
        return Close();
    }

    if (!CheckSourcePaths(*this, *this))
        return Close();

    const bool normalMode = !IsUpgradeOnlyMode() && !IsAddVoicesMode();
    if (normalMode && !CollectUserPreferences(*this, *this))
        return Close();

    TraceMessage("Starting installation process\n");
    m_dwStartTick = GetTickCount();
    SetTimer(m_hWnd, ID_TIMER_WATCHDOG, WATCHDOG_PERIOD_MS, nullptr);

    if (normalMode) {
        ComputeMustUpgradeFlags(*this);
        unsigned messageId = 0;
        CString text;
        if (!ValidateVersions(*this, &messageId) && messageId != 0 &&
            text.Load(LocalizeId(*this, messageId))) {
            FrameMessageBox(text, MB_SYSTEMMODAL | MB_ICONERROR);
            return Close();
        }
    }

    if (IsAddVoicesMode()) {
        if (!m_Components[COMPONENT_SCRIVO].bInstalled) {
            m_app.DoMessageBox(IDS_VOICES_NEED_MAIN_PRODUCT, MB_SYSTEMMODAL | MB_ICONERROR);
            return Close();
        }
        if (m_app.DoMessageBox(LocalizeId(*this, IDS_VOICES_WILL_INSTALL),
                               MB_SYSTEMMODAL | MB_ICONINFORMATION | MB_OKCANCEL) != IDOK)
            return Close();
    }

    // An earlier launcher removes the marker when it closes: this run touches the marker only
    // once that one is gone. It is not set for a run that is to end.
    WaitForEarlierLauncher();
    if (IsCloseRequested())
        return Close();
    if (ShouldInstall(*this, COMPONENT_SCRIVO)) {
        if (m_Components[COMPONENT_SCRIVO].bInstalled)
            SetUpgradeMarker();
        else
            DeleteUpgradeMarker();
    }

    while (FindWindowA(MAIN_PRODUCT_TOOLBAR_CLASS, nullptr)) {
        if (m_app.DoMessageBox(LocalizeId(*this, IDS_EXIT_MAIN_PRODUCT),
                               MB_ICONINFORMATION | MB_OKCANCEL) != IDOK)
            return Close();
    }

    m_nCurrentPackage = 0;
    TraceMessage("About to call FindNextPackage\n");
    int next = 0;
    if (!FindNextPackageToInstall(*this, 0, next))
        return Close();
    m_nCurrentPackage = next;
    TraceMessage("Installing component: %d\n", next);
    if (!InstallNextPackage(next))
        return Close();
    return 0;
}

void CMainFrame::WaitForEarlierLauncher() {
    const HWND earlier = TheApp().m_hEarlierLauncher;
    if (!earlier || !IsWindow(earlier))
        return;
    TraceMessage("CMainFrame::OnStartSetup() waiting for the earlier launcher to close\n");
    const DWORD start = GetTickCount();
    // The frame's messages are handled meanwhile, as in a box: a close ends the wait.
    while (IsWindow(earlier) && !IsCloseRequested()) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= EARLIER_LAUNCHER_PATIENCE_MS) {
            TraceMessage("CMainFrame::OnStartSetup() the earlier launcher is still there, going "
                         "on\n");
            return;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, EARLIER_LAUNCHER_POLL_MS, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

LRESULT CMainFrame::Close() {
    PostMessage(WM_CLOSE, 0, 0);
    return 0;
}
