// CWaitDlg: the small modeless window that says "Please wait..." between two packages.
#pragma once

#include "framework/String.h"
#include "framework/Wnd.h"

class CWaitDlg : public CDialog {
  public:
    CWaitDlg();

    // The text shown, set before the window is created.
    CString m_strText;

  protected:
    BOOL OnInitDialog() override;
};
