// The wait window (template 132).
#include "ui/WaitDialog.h"

#include "ui/resource.h"

CWaitDlg::CWaitDlg() : CDialog(IDD_WAIT, nullptr) {}

BOOL CWaitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (HWND text = GetDlgItem(IDC_WAIT_TEXT))
        SetWindowTextA(text, m_strText);
    return TRUE;
}
