// The wait window (template 132).
#include "ui/WaitDialog.h"

#include <new>

#include "ui/resource.h"

CWaitDlg::CWaitDlg() : CDialog(IDD_WAIT, nullptr) {}

BOOL CWaitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Runs while the window is being created, so a later change of `m_strText` does not reach the
    // control.
    if (HWND text = GetDlgItem(IDC_WAIT_TEXT))
        SetWindowTextA(text, m_strText);
    return TRUE;
}

void CWaitDisplay::Show(HWND owner, const char* text) {
    m_pWait.reset(new (std::nothrow) CWaitDlg);
    if (!m_pWait)
        return;
    m_pWait->m_strText = text;
    m_pWait->Create(owner);
    // Paints the window and its text control before returning instead of leaving that to the
    // message queue.
    RedrawWindow(m_pWait->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CWaitDisplay::Hide() {
    // The window goes first, while its object still exists.
    if (m_pWait)
        m_pWait->DestroyWindow();
    m_pWait.reset();
}
