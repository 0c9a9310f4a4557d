// The product choice and voice checklist dialogs, and the banner and layout steps they share.
#include "ui/InstallDialogs.h"

#include <utility>

#include "common/Trace.h"
#include "ui/resource.h"

namespace {

// A control's rectangle in its dialog's client coordinates.
RECT ChildRect(HWND dialog, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // A RECT is passed as two POINTs, its corners, and the null source window means screen
    // coordinates, so one call converts both corners to the dialog's client area.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void MoveChild(HWND child, int left, int top) {
    SetWindowPos(child, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Enabling and showing are set separately, so a control can be visible but greyed. A control the
// template does not have is passed over.
void EnableAndShow(HWND control, bool bEnable, bool bShow) {
    if (!control)
        return;
    EnableWindow(control, bEnable);
    ShowWindow(control, bShow ? SW_SHOW : SW_HIDE);
}

} // namespace

// CBannerDialog

bool CBannerDialog::SetMainBitmap(UINT nID) {
    UniqueHBitmap loaded(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nID)));
    if (!loaded) {
        TraceMessage(
            "Setup CInstallDlg1::SetMainBitmap()-> LoadBitmap() failed for resource id:%d\n", nID);
        return false;
    }
    // A failed load leaves the banner shown before (and its owner) as they were.
    m_hBanner = std::move(loaded);
    HWND banner = GetDlgItem(IDC_INSTALLBITMAP);
    if (!banner) {
        TraceMessage(
            "Setup CInstallDlg1::SetMainBitmap()->GetDlgItem() failed for IDC_INSTALLBITMAP\n");
        return false;
    }
    // The static control does not take ownership of the bitmap it is sent, so m_hBanner must keep
    // it alive while it is shown. The message returns the image that was there before.
    const HBITMAP previous = reinterpret_cast<HBITMAP>(::SendMessageA(
        banner, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hBanner.get())));
    // Stored on the first swap, because a later swap would hand back a banner of this object's
    // instead of the template's image. DialogProc puts the stored one back.
    if (!m_hTemplateBitmap)
        m_hTemplateBitmap = previous;
    if (!previous) {
        TraceMessage("Setup CInstallDlg1::SetMainBitmap()->pStatic->SetBitmap() returned NULL\n");
        return false;
    }
    return true;
}

// Measures the banner control as it stands, so the callers set the bitmap first. Example: a banner
// at left 10, 400 wide, gives a client width of 420; a Cancel button whose right edge is at 300
// moves by 420 - 10 - 300 = 110 and then ends at 410, the banner's right edge.
void CBannerDialog::FitLayoutToBanner() {
    HWND banner = GetDlgItem(IDC_INSTALLBITMAP);
    if (!banner)
        return;
    const RECT bannerRect = ChildRect(m_hWnd, banner);
    const int bannerLeft = bannerRect.left;
    const int bannerWidth = bannerRect.right - bannerRect.left;
    TraceMessage("Bitmap xoffset: %d width: %d\n", bannerLeft, bannerWidth);

    RECT window;
    RECT client;
    GetWindowRect(m_hWnd, &window);
    GetClientRect(m_hWnd, &client);
    // A client rectangle starts at 0, so its right value is its width. The difference is the
    // frame, added back below because SetWindowPos takes the outer width: 326 outside and 320
    // inside leave 6.
    const int nonClientWidth = (window.right - window.left) - client.right;
    TraceMessage("Non client area width: %d\n", nonClientWidth);

    const int clientWidth = bannerWidth + 2 * bannerLeft;
    // Without Cancel there is nothing to measure the shift from, and the method ends before the
    // body or the window changes.
    HWND cancel = GetDlgItem(IDCANCEL);
    if (!cancel)
        return;
    const RECT cancelRect = ChildRect(m_hWnd, cancel);
    const int offset = clientWidth - bannerLeft - cancelRect.right;
    MoveChild(cancel, cancelRect.left + offset, cancelRect.top);
    TraceMessage("Buttom offset: %d\n", offset);
    // OK moves by Cancel's offset, which keeps the gap between the two. A dialog without OK skips
    // this.
    if (HWND ok = GetDlgItem(IDOK)) {
        const RECT okRect = ChildRect(m_hWnd, ok);
        MoveChild(ok, okRect.left + offset, okRect.top);
    }

    // The window still has its old width here, so the body is placed from the computed widths
    // passed in, not from the client rectangle.
    FitBodyToBanner(clientWidth, bannerWidth);

    SetWindowPos(m_hWnd, nullptr, 0, 0, clientWidth + nonClientWidth, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The button only borrows the icon, so `owner` has to outlive its use there; the callers pass
// members of the dialog. The icon is loaded unshared, which makes the owner responsible for
// destroying it.
void CBannerDialog::SetButtonIcon(int buttonId, UINT iconId, UniqueHIcon& owner) const {
    owner.reset(static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(iconId), IMAGE_ICON, 32, 32, 0)));
    if (HWND button = GetDlgItem(buttonId))
        ::SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(owner.get()));
}

INT_PTR CBannerDialog::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // During WM_DESTROY the child controls still exist, so the banner control can still be
    // reached. Clearing the handle afterwards makes the restore happen once.
    if (msg == WM_DESTROY && m_hTemplateBitmap) {
        // The banner goes with this object; the control ends with the image it started with,
        // which it looked after itself.
        if (HWND banner = GetDlgItem(IDC_INSTALLBITMAP))
            ::SendMessageA(banner, STM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(m_hTemplateBitmap));
        m_hTemplateBitmap = nullptr;
    }
    return CDialog::DialogProc(msg, wParam, lParam);
}

// CInstallDlg1

CInstallDlg1::CInstallDlg1(HWND parent) : CBannerDialog(IDD_PRODUCT_CHOICE, parent) {}

// Reads the inputs the caller set before DoModal. The banner comes before FitLayoutToBanner, which
// measures it; a failed banner is traced and the dialog still opens.
BOOL CInstallDlg1::OnInitDialog() {
    CDialog::OnInitDialog();

    // Either add-on choice being enabled selects the add-on banner; m_bShowVocora plays no part in
    // it.
    const bool bAddOnOffered = m_bEnableVocoraOnly || m_bEnableScrivoAndVocora;
    if (bAddOnOffered) {
        if (m_bProPackage) {
            if (!SetMainBitmap(IDB_SPLASH_VOCORA_PRO))
                TraceMessage(
                    "CInstallDlg1::OnInitDialog()->SetMainBitmap(IDB_SPLASH_VOCORA_PRO) failed\n");
        } else if (!SetMainBitmap(IDB_SPLASH_VOCORA)) {
            TraceMessage("CInstallDlg1::OnInitDialog()->SetMainBitmap(IDB_SPLASH_VOCORA) failed\n");
        }
    } else if (m_bProPackage) {
        if (!SetMainBitmap(IDB_SPLASH_PRO))
            TraceMessage("CInstallDlg1::OnInitDialog()->SetMainBitmap(IDB_SPLASH_PRO) failed\n");
    } else if (!SetMainBitmap(IDB_SPLASH_SCRIVO)) {
        TraceMessage("CInstallDlg1::OnInitDialog()->SetMainBitmap(IDB_SPLASH_SCRIVO) failed\n");
    }

    SetButtonIcon(IDCANCEL, IDI_CANCEL_CROSS, m_hCancelIcon);
    FitLayoutToBanner();

    // With m_bShowVocora true and m_bEnableVocoraOnly false, this button is seen but cannot be
    // pressed.
    EnableAndShow(GetDlgItem(IDC_CHOOSE_VOCORA), m_bEnableVocoraOnly, m_bShowVocora);
    EnableAndShow(GetDlgItem(IDC_CHOOSE_SCRIVO_AND_VOCORA), m_bEnableScrivoAndVocora,
                  m_bShowVocora);
    // This button stays visible even when disabled; only its state and label are set.
    if (HWND addVoices = GetDlgItem(IDC_CHOOSE_ADD_VOICES)) {
        EnableWindow(addVoices, m_bEnableAddVoices);
        SetWindowTextA(addVoices, m_strAddVoicesLabel);
    }
    return TRUE;
}

void CInstallDlg1::FitBodyToBanner(int clientWidth, int) {
    for (int id : {IDC_CHOOSE_SCRIVO, IDC_CHOOSE_SCRIVO_AND_VOCORA, IDC_CHOOSE_VOCORA,
                   IDC_CHOOSE_ADD_VOICES}) {
        HWND button = GetDlgItem(id);
        if (!button)
            continue;
        const RECT rect = ChildRect(m_hWnd, button);
        // With a client width of 420, a button 200 wide goes to left 110; its height on the dialog
        // is kept.
        MoveChild(button, (clientWidth - (rect.right - rect.left)) / 2, rect.top);
    }
}

bool CInstallDlg1::OnCommand(UINT id, UINT code) {
    // The template has no OK button: IDOK is Enter, which the dialog manager sends whenever the
    // focused button is not the default one (the first focus, Cancel, is not). It does what the
    // focused button does, or nothing; never the end of the dialog with nothing chosen.
    if (id == IDOK) {
        OnEnter();
        return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_CHOOSE_SCRIVO:
            OnChooseScrivo();
            return true;
        case IDC_CHOOSE_SCRIVO_AND_VOCORA:
            OnChooseBoth();
            return true;
        case IDC_CHOOSE_VOCORA:
            OnChooseVocora();
            return true;
        case IDC_CHOOSE_ADD_VOICES:
            OnChooseAddVoices();
            return true;
        }
    }
    return CBannerDialog::OnCommand(id, code);
}

void CInstallDlg1::OnEnter() {
    const HWND focus = GetFocus();
    // The focus may be in another window, where the same control number would mean something else,
    // so only an enabled, visible direct child of this dialog counts.
    if (!focus || GetParent(focus) != m_hWnd || !IsWindowEnabled(focus) || !IsWindowVisible(focus))
        return;
    const int id = GetDlgCtrlID(focus);
    // Choices go back through OnCommand as clicks, so Enter and the mouse share one path. None of
    // these ids is IDOK, so the call cannot return here.
    if (id == IDCANCEL)
        OnCancel();
    else if (id == IDC_CHOOSE_SCRIVO || id == IDC_CHOOSE_SCRIVO_AND_VOCORA ||
             id == IDC_CHOOSE_VOCORA || id == IDC_CHOOSE_ADD_VOICES)
        OnCommand(static_cast<UINT>(id), BN_CLICKED);
}

// The choice handlers only set flags to true and rely on both starting false in a fresh dialog
// object.
void CInstallDlg1::OnChooseScrivo() {
    m_bInstallScrivo = true;
    OnOK();
}

void CInstallDlg1::OnChooseBoth() {
    m_bInstallScrivo = true;
    m_bInstallVocora = true;
    OnOK();
}

void CInstallDlg1::OnChooseVocora() {
    m_bInstallVocora = true;
    OnOK();
}

// Leaves both product flags false: IDOK with neither set is the answer for voices alone, which
// differs from Cancel by DoModal's result.
void CInstallDlg1::OnChooseAddVoices() {
    OnOK();
}

// CInstallDlg3

CInstallDlg3::CInstallDlg3(HWND parent) : CBannerDialog(IDD_VOICE_CHOICE, parent) {}

// Attaches the list control once; a repeated call finds m_hWnd set and does nothing. Filling and
// reading the list are both skipped while it is unattached.
void CInstallDlg3::DoDataExchange() {
    if (!m_lbVoices.m_hWnd)
        m_lbVoices.SubclassDlgItem(IDC_VOICE_LIST, m_hWnd);
}

BOOL CInstallDlg3::OnInitDialog() {
    CDialog::OnInitDialog();

    // The banner follows the add-on choice that was made, not whether it was offered.
    if (m_bProPackage) {
        const UINT banner = m_bInstallVocora ? IDB_SPLASH_VOCORA_PRO : IDB_SPLASH_PRO;
        if (!SetMainBitmap(banner))
            TraceMessage("Setup CInstallDlg3::OnInitDialog()->SetMainBitmap() failed for %d\n",
                         banner);
    } else if (!SetMainBitmap(m_bInstallVocora ? IDB_SPLASH_VOCORA : IDB_SPLASH_SCRIVO)) {
        TraceMessage(
            "Setup CInstallDlg3::OnInitDialog()->SetMainBitmap(IDB_SPLASH_VOCORA) failed\n");
    }

    SetButtonIcon(IDCANCEL, IDI_CANCEL_CROSS, m_hCancelIcon);
    SetButtonIcon(IDOK, IDI_OK_CHECK, m_hOkIcon);
    FitLayoutToBanner();

    if (m_pVoiceList && m_lbVoices.m_hWnd) {
        m_lbVoices.ResetContent();
        m_lbVoices.SetCheckStyle(BS_AUTOCHECKBOX);
        for (int i = 0; i < m_pVoiceList->GetSize(); ++i) {
            const VoiceListItem* item = m_pVoiceList->GetAt(i);
            // An empty slot adds no line, so line numbers can fall behind item indexes; OnOK skips
            // the same slots to stay in step.
            if (!item)
                continue;
            const int line = m_lbVoices.AddString(item->pszName);
            m_lbVoices.SetCheck(line, item->bChecked ? 1 : 0);
        }
    }
    return TRUE;
}

// Only the width changes; the list keeps its position and height.
void CInstallDlg3::FitBodyToBanner(int, int bannerWidth) {
    HWND list = GetDlgItem(IDC_VOICE_LIST);
    if (!list)
        return;
    const RECT rect = ChildRect(m_hWnd, list);
    SetWindowPos(list, nullptr, 0, 0, bannerWidth, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Copies the checks while the list window still exists, then lets the base close the dialog. The
// items are written nowhere else in this dialog, so cancelling leaves their checks as they were.
void CInstallDlg3::OnOK() {
    if (m_pVoiceList && m_lbVoices.m_hWnd) {
        // Lines were added in list order, one per item.
        int line = 0;
        for (int i = 0; i < m_pVoiceList->GetSize(); ++i) {
            VoiceListItem* item = m_pVoiceList->GetAt(i);
            if (!item)
                continue;
            item->bChecked = m_lbVoices.GetCheck(line++) == 1;
        }
    }
    CBannerDialog::OnOK();
}
