// The installation dialogs: CBannerDialog (banner and width fitting that both share),
// CInstallDlg1 (product choice, template 133) and CInstallDlg3 (voice checklist, template 135).
#pragma once

#include <windows.h>

#include "framework/CheckListBox.h"
#include "framework/Handle.h"
#include "framework/Wnd.h"
#include "state/SetupState.h"

// A dialog headed by a banner bitmap (control 1004) and fitted to the banner's width.
class CBannerDialog : public CDialog {
  public:
    // Shows bitmap resource `nID` in control 1004; false, with a trace line, when it cannot.
    [[nodiscard]] bool SetMainBitmap(UINT nID);
    // Makes the dialog as wide as the banner plus equal margins, puts Cancel's right edge (and
    // OK with it) under the banner's right edge and lets the dialog place its other controls.
    void FitLayoutToBanner();

  protected:
    CBannerDialog(UINT templateId, HWND parent) : CDialog(templateId, parent) {}
    // The part of the layout that differs between the dialogs; widths in pixels.
    virtual void FitBodyToBanner(int clientWidth, int bannerWidth) = 0;
    // Loads icon `iconId` into `owner` and makes it the image of button `buttonId`.
    void SetButtonIcon(int buttonId, UINT iconId, UniqueHIcon& owner) const;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    UniqueHBitmap m_hBanner; // shown by control 1004 for the dialog's lifetime

  private:
    HBITMAP m_hTemplateBitmap = nullptr; // what control 1004 showed first; it keeps that one
};

class CInstallDlg1 : public CBannerDialog {
  public:
    explicit CInstallDlg1(HWND parent);

    // Results.
    bool m_bInstallScrivo = false;
    bool m_bInstallVocora = false;
    // Inputs.
    bool m_bEnableVocoraOnly = false;
    bool m_bEnableScrivoAndVocora = false;
    bool m_bEnableAddVoices = false;
    bool m_bShowVocora = false;
    bool m_bProPackage = false;
    CString m_strAddVoicesLabel;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code) override;
    // Centres the four choice buttons.
    void FitBodyToBanner(int clientWidth, int bannerWidth) override;

  private:
    void OnChooseScrivo();
    void OnChooseBoth();
    void OnChooseVocora();
    void OnChooseAddVoices();
    // Enter: the focused button's answer (Cancel's included), nothing when no button of the
    // dialog has the focus.
    void OnEnter();

    UniqueHIcon m_hCancelIcon;
};

class CInstallDlg3 : public CBannerDialog {
  public:
    explicit CInstallDlg3(HWND parent);

    // Inputs.
    VoiceList* m_pVoiceList = nullptr; // the frame's list; line i shows its i-th item
    bool m_bInstallVocora = false;
    bool m_bProPackage = false;

    CCheckListBox m_lbVoices;

  protected:
    void DoDataExchange() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Makes the voice list as wide as the banner.
    void FitBodyToBanner(int clientWidth, int bannerWidth) override;

  private:
    UniqueHIcon m_hCancelIcon;
    UniqueHIcon m_hOkIcon;
};
