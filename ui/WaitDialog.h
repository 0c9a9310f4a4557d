// CWaitDlg: the small modeless window that says "Please wait..." between two packages.
#pragma once

#include <windows.h>

#include <memory>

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

// The wait window of a run while it is shown: painted at once, since the run handles no message
// until its handler returns.
class CWaitDisplay {
  public:
    void Show(HWND owner, const char* text);
    void Hide();

  private:
    std::unique_ptr<CWaitDlg> m_pWait;
};
