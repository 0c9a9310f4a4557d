// Windows of the framework layer: CWnd, CFrameWnd, CDialog.
//
// A CWnd binds itself to its window handle when the window is created (or subclassed) and
// forgets it when the window is destroyed. Messages reach WindowProc, which each class writes as
// one switch over the messages it handles, passing everything else to its base class: that switch
// is the class's message map.
#pragma once

#include <windows.h>

#include "framework/String.h"

class CWinApp;

class CWnd {
  public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd();

    HWND m_hWnd = nullptr;

    // The object bound to a window of this process, or null.
    static CWnd* FromHandle(HWND hwnd);

    // Creates the window; the class name may be null, in which case PreCreateWindow supplies it.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                  int y, int width, int height, HWND parent, UINT_PTR idOrMenu);
    // Binds this object to an existing child control, routing its messages through WindowProc.
    BOOL SubclassDlgItem(UINT id, HWND parent);
    BOOL DestroyWindow();

    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const {
        return ::PostMessageA(m_hWnd, msg, w, l);
    }
    LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const {
        return ::SendMessageA(m_hWnd, msg, w, l);
    }

  protected:
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // The message map; the default passes the message to the window's original procedure.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);
    // Owner-drawn controls: the parent offers WM_DRAWITEM and WM_MEASUREITEM to the child's
    // object first. True when the child handled the message.
    virtual bool OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Called after the window is gone and the object unbound.
    virtual void PostNcDestroy() {}

    static LRESULT CALLBACK StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  private:
    void Attach(HWND hwnd);
    void Detach();
    WNDPROC m_pfnSuper = nullptr; // original procedure of a subclassed control

    friend class CDialog;
    friend CString RegisterWindowClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon);
    friend BOOL RegisterNamedWindowClass(WNDCLASSA& wc);
};

// Registers (once per process) a window class of the framework with these attributes and
// answers its generated name.
CString RegisterWindowClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon);
// Registers a window class of a given name whose windows the framework binds to their objects;
// also succeeds when this process has already registered it.
BOOL RegisterNamedWindowClass(WNDCLASSA& wc);

// The framework's id of a frame's first pane: the frame sizes this child to its client area.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_APP_ABOUT = 57664;

class CFrameWnd : public CWnd {
  public:
    explicit CFrameWnd(CWinApp& app) : m_app(app) {}
    ~CFrameWnd() override;

    // Creates the frame from resource bundle `resourceId`: title string, icon, menu and
    // accelerator table of that number.
    BOOL LoadFrame(UINT resourceId, DWORD style, HWND parent);
    HACCEL GetAccelerators() const { return m_hAccel; }

  protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Command routing; true when the command was handled.
    virtual bool OnCmdMsg(UINT id);
    // Sizes the first pane to the client area.
    void RecalcLayout();

    CWinApp& m_app;

  private:
    HACCEL m_hAccel = nullptr;
    HMENU m_hMenu = nullptr;
};

class CDialog : public CWnd {
  public:
    CDialog(UINT templateId, HWND parent) : m_templateId(templateId), m_hParent(parent) {}

    // Runs the dialog modally; IDOK, IDCANCEL or the code given to EndDialog, -1 on failure.
    INT_PTR DoModal();
    // Creates the dialog modeless; it is shown when its template says so.
    BOOL Create(HWND parent);
    void EndDialog(int result);

  protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange() {}
    virtual void OnOK();
    virtual void OnCancel();
    // WM_COMMAND of the dialog; the default handles IDOK and IDCANCEL.
    virtual bool OnCommand(UINT id, UINT code);
    // The dialog's message map: answers TRUE when it handled the message.
    virtual INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam);

  private:
    static INT_PTR CALLBACK StdDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    UINT m_templateId;
    HWND m_hParent;
    bool m_bModal = false;
};
