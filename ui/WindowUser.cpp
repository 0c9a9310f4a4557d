// The run's questions as the person at the screen sees them: message boxes, the two dialogs and
// the wait window, owned by the launcher's window.
#include "ui/WindowUser.h"

#include "framework/App.h"
#include "framework/Modal.h"
#include "ui/InstallDialogs.h"

// The run's boxes are the system's message boxes, with the flags and answers of its own.
static_assert(BOX_OK == MB_OK && BOX_OK_CANCEL == MB_OKCANCEL && BOX_ICON_ERROR == MB_ICONERROR &&
                  BOX_ICON_INFORMATION == MB_ICONINFORMATION && BOX_SYSTEM_MODAL == MB_SYSTEMMODAL,
              "a box's flags are the message box's");
static_assert(ANSWER_OK == IDOK && ANSWER_CANCEL == IDCANCEL, "a box's answers are its buttons");

int CWindowUser::DoAsk(const BoxRequest& box) {
    CString appTitle;
    if (!box.title)
        appTitle.Load(AFX_IDS_APP_TITLE);
    return ShowMessageBox(m_owner, box.text, box.title ? box.title : appTitle.c_str(), box.type);
}

bool CWindowUser::DoChooseProducts(ProductChoice& choice) {
    CInstallDlg1 dialog(m_owner);
    dialog.m_bEnableVocoraOnly = choice.bEnableVocoraOnly;
    dialog.m_bEnableScrivoAndVocora = choice.bEnableScrivoAndVocora;
    dialog.m_bEnableAddVoices = choice.bEnableAddVoices;
    dialog.m_bShowVocora = choice.bShowVocora;
    dialog.m_bProPackage = choice.bProPackage;
    dialog.m_strAddVoicesLabel = choice.strAddVoicesLabel;
    if (dialog.DoModal() != IDOK)
        return false;
    choice.bInstallScrivo = dialog.m_bInstallScrivo;
    choice.bInstallVocora = dialog.m_bInstallVocora;
    return true;
}

bool CWindowUser::DoChooseVoices(VoiceChoice& choice) {
    CInstallDlg3 dialog(m_owner);
    dialog.m_pVoiceList = choice.pVoiceList;
    dialog.m_bInstallVocora = choice.bInstallVocora;
    dialog.m_bProPackage = choice.bProPackage;
    return dialog.DoModal() == IDOK;
}

void CWindowUser::ShowWait(const char* text) {
    m_wait.Show(m_owner, text);
}

void CWindowUser::HideWait() {
    m_wait.Hide();
}

bool IsLauncherCloseRequested(HWND launcher) {
    MSG queued;
    const bool closeQueued = launcher && PeekMessageA(&queued, launcher, WM_CLOSE, WM_CLOSE,
                                                      PM_NOREMOVE | PM_NOYIELD) != 0;
    return closeQueued || ModalLoopsCancelled();
}
