// Window binding, class registration, the frame window and dialogs.
#include "framework/Wnd.h"

#include "framework/App.h"
#include "framework/Modal.h"

namespace {

// The window property that binds a window of this process to its CWnd object.
const char kObjectProperty[] = "MfxObject";

// A dialog binds on the first message its procedure sees, which may come before WM_INITDIALOG
// (WM_SETFONT, WM_MEASUREITEM of owner-drawn controls). Dialogs are made on the one
// user-interface thread only.
CDialog* g_pDialogBeingCreated = nullptr;

} // namespace

// The object unbinds before its window is destroyed. The messages that destruction sends then find
// no CWnd and go to DefWindowProcA or the restored control procedure, not to virtual functions of
// an object whose derived part is already gone. PostNcDestroy is therefore not called on this
// path.
CWnd::~CWnd() {
    if (m_hWnd) {
        HWND hwnd = m_hWnd;
        Detach();
        ::DestroyWindow(hwnd);
    }
}

// The property is stored as a CWnd pointer by Attach, so the cast back is exact. A window without
// the property yields null.
CWnd* CWnd::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<CWnd*>(GetPropA(hwnd, kObjectProperty)) : nullptr;
}

void CWnd::Attach(HWND hwnd) {
    m_hWnd = hwnd;
    SetPropA(hwnd, kObjectProperty, this);
}

// Safe to call twice: a cleared m_hWnd makes the second call do nothing. The handle is cleared
// last because both the property and the original procedure are restored through it.
void CWnd::Detach() {
    if (!m_hWnd)
        return;
    RemovePropA(m_hWnd, kObjectProperty);
    if (m_pfnSuper) {
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    m_hWnd = nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA&) {
    return TRUE;
}

// The object itself travels as the creation parameter, and StdWndProc picks it up at WM_NCCREATE.
// For a class registered with that procedure, m_hWnd is thus set before CreateWindowExA returns,
// and WM_CREATE already reaches WindowProc.
BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int width, int height, HWND parent, UINT_PTR idOrMenu) {
    CREATESTRUCTA cs = {};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = title;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = reinterpret_cast<HMENU>(idOrMenu);
    cs.hInstance = GetModuleHandleA(nullptr);
    // PreCreateWindow sees the filled structure and may change any field of it. Returning FALSE or
    // leaving the class name null stops the creation before any window exists.
    if (!PreCreateWindow(cs) || !cs.lpszClass)
        return FALSE;
    HWND hwnd = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y,
                                cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, this);
    return hwnd != nullptr;
}

BOOL CWnd::SubclassDlgItem(UINT id, HWND parent) {
    HWND hwnd = ::GetDlgItem(parent, static_cast<int>(id));
    if (!hwnd)
        return FALSE;
    // An existing control is long past WM_NCCREATE, where StdWndProc would bind it, so the binding
    // is made here, before the procedure is exchanged.
    Attach(hwnd);
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StdWndProc)));
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return Default(msg, wParam, lParam);
}

LRESULT CWnd::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The previous procedure has to be called through CallWindowProcA, since the value
    // SetWindowLongPtrA returned may be a handle and not a plain address.
    if (m_pfnSuper)
        return CallWindowProcA(m_pfnSuper, m_hWnd, msg, wParam, lParam);
    return DefWindowProcA(m_hWnd, msg, wParam, lParam);
}

bool CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return false;
}

// WM_DRAWITEM carries the control's handle in its structure, while WM_MEASUREITEM gives only the
// control's id in wParam. Any other message, or a child with no bound object, answers false.
bool CWnd::ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    HWND child = nullptr;
    if (msg == WM_DRAWITEM)
        child = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    else if (msg == WM_MEASUREITEM)
        child = ::GetDlgItem(m_hWnd, static_cast<int>(wParam));
    CWnd* object = FromHandle(child);
    return object && object->OnChildNotify(msg, wParam, lParam, result);
}

LRESULT CALLBACK CWnd::StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWnd* self = FromHandle(hwnd);
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE. No object is known
    // then, so they take the default handling below.
    if (!self && msg == WM_NCCREATE) {
        self = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (self)
            self->Attach(hwnd);
    }
    if (!self)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    const LRESULT result = self->WindowProc(msg, wParam, lParam);
    // WM_NCDESTROY is the last message of a window. WindowProc has handled it with the handle
    // still valid; PostNcDestroy comes last and the object is not touched after it, so an override
    // may delete the object.
    if (msg == WM_NCDESTROY) {
        self->Detach();
        self->PostNcDestroy();
    }
    return result;
}

// The name is built from the module and all the attributes, so a second call with the same values
// produces the same name and finds the class already registered. An empty name reports failure.
CString RegisterWindowClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    CString name;
    name.Format("Mfx:%p:%x:%p:%p:%p", static_cast<void*>(instance), style,
                static_cast<void*>(cursor), static_cast<void*>(background),
                static_cast<void*>(icon));
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = CWnd::StdWndProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    if (!RegisterNamedWindowClass(wc))
        name.Empty();
    return name;
}

// The caller's procedure is overwritten, because binding windows to objects depends on StdWndProc.
// If the name is already registered, the existing class stays as it is and the other attributes in
// wc have no effect.
BOOL RegisterNamedWindowClass(WNDCLASSA& wc) {
    wc.lpfnWndProc = CWnd::StdWndProc;
    WNDCLASSA existing;
    if (GetClassInfoA(wc.hInstance, wc.lpszClassName, &existing))
        return TRUE;
    return RegisterClassA(&wc) != 0;
}

// CFrameWnd

CFrameWnd::~CFrameWnd() = default;

// A missing menu or accelerator table leaves a null handle and does not fail the call. The class
// name is passed as null, so creation succeeds only when an override of PreCreateWindow supplies
// one.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, HWND parent) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    CString title;
    title.Load(resourceId);
    m_hMenu = LoadMenuA(instance, MAKEINTRESOURCEA(resourceId));
    m_hAccel = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(resourceId));
    // The low word holds framework styles (FWS_ADDTOTITLE); only the window styles go to the
    // system.
    if (!CreateEx(0, nullptr, title, style & 0xFFFF0000u, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, parent, reinterpret_cast<UINT_PTR>(m_hMenu))) {
        // A menu attached to a window is destroyed with it, and WM_NCDESTROY then clears m_hMenu.
        // A handle that is still set here has no window to free it.
        if (m_hMenu)
            DestroyMenu(m_hMenu);
        m_hMenu = nullptr;
        return FALSE;
    }
    return TRUE;
}

bool CFrameWnd::OnCmdMsg(UINT id) {
    if (id == ID_APP_EXIT) {
        // The message is sent, not posted, so the window may already be destroyed when this
        // returns.
        SendMessage(WM_CLOSE);
        return true;
    }
    return m_app.OnCmdMsg(id);
}

void CFrameWnd::RecalcLayout() {
    HWND pane = GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST));
    // WM_SIZE can arrive during creation, before the pane exists.
    if (!pane)
        return;
    RECT client;
    GetClientRect(m_hWnd, &client);
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    MoveWindow(pane, 0, 0, client.right, client.bottom, TRUE);
}

LRESULT CFrameWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE:
        RecalcLayout();
        return 0;
    case WM_COMMAND:
        if (OnCmdMsg(LOWORD(wParam)))
            return 0;
        break;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_NCDESTROY:
        m_hMenu = nullptr; // destroyed with the window
        // Only the application's main window ends the message loop; another frame closes without
        // stopping the program.
        if (m_app.m_pMainWnd == this)
            PostQuitMessage(0);
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

// CDialog

INT_PTR CDialog::DoModal() {
    // Once modal loops are cancelled, no dialog appears and the caller sees the same answer as for
    // Cancel.
    if (ModalLoopsCancelled())
        return IDCANCEL;
    // The scope has to exist before the dialog procedure runs, since WM_INITDIALOG registers the
    // window with it.
    CModalWindowScope scope;
    m_bModal = true;
    g_pDialogBeingCreated = this;
    const INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_templateId), m_hParent,
                        StdDlgProc, reinterpret_cast<LPARAM>(this));
    g_pDialogBeingCreated = nullptr;
    return result;
}

BOOL CDialog::Create(HWND parent) {
    // Set before creation, because WM_INITDIALOG already reads it and EndDialog chooses by it how
    // to close.
    m_bModal = false;
    m_hParent = parent;
    g_pDialogBeingCreated = this;
    HWND hwnd = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_templateId),
                                   parent, StdDlgProc, reinterpret_cast<LPARAM>(this));
    g_pDialogBeingCreated = nullptr;
    return hwnd != nullptr;
}

void CDialog::EndDialog(int result) {
    // For a modal dialog the result becomes the return value of DialogBoxParamA. A modeless one
    // has no waiting caller, so its result is dropped.
    if (m_bModal)
        ::EndDialog(m_hWnd, result);
    else
        DestroyWindow();
}

BOOL CDialog::OnInitDialog() {
    DoDataExchange();
    // TRUE lets the system give the focus to the first control; an override that sets the focus
    // itself answers FALSE.
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::OnCommand(UINT id, UINT) {
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

INT_PTR CDialog::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        if (m_bModal)
            CModalWindowScope::Register(m_hWnd);
        RECT before;
        GetWindowRect(m_hWnd, &before);
        const BOOL result = OnInitDialog();
        RECT after;
        GetWindowRect(m_hWnd, &after);
        // A modal dialog that its initialisation did not move is centred with its final size.
        if (m_bModal && before.left == after.left && before.top == after.top) {
            // On a 1920 by 1080 primary screen, a 400 by 300 dialog goes to (1920 - 400) / 2 = 760
            // and (1080 - 300) / 2 = 390.
            const int width = after.right - after.left;
            const int height = after.bottom - after.top;
            SetWindowPos(m_hWnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                         (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return result;
    }
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
        LRESULT result = 0;
        return ReflectToChild(msg, wParam, lParam, &result);
    }
    }
    return FALSE;
}

INT_PTR CALLBACK CDialog::StdDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CDialog* self = static_cast<CDialog*>(FromHandle(hwnd));
    if (!self) {
        // WM_INITDIALOG brings the object in lParam; an earlier message has no such parameter and
        // takes it from the global. With neither, the message is left unhandled.
        self = msg == WM_INITDIALOG ? reinterpret_cast<CDialog*>(lParam) : g_pDialogBeingCreated;
        if (!self)
            return FALSE;
        self->Attach(hwnd);
    }
    const INT_PTR result = self->DialogProc(msg, wParam, lParam);
    // Unbinding waits until DialogProc has seen the last message. Unlike StdWndProc, this path
    // does not call PostNcDestroy.
    if (msg == WM_NCDESTROY)
        self->Detach();
    return result;
}
