// IRunUser: the one door through which a run asks the person at the screen anything: its message
// boxes, the product dialog, the voice checklist and the wait window between two packages. The
// frame's implementation shows them (ui/WindowUser.h); tests stand in for it. Every box and
// dialog that goes through it is reported on the trace channel, whoever answers it.
// Platform-free.
#pragma once

#include "framework/String.h"
#include "state/RunInputs.h"

// A box's flags and its answers: the values of the Win32 message box's own (MB_OK, MB_OKCANCEL,
// MB_ICONERROR, MB_ICONINFORMATION, MB_SYSTEMMODAL; IDOK, IDCANCEL), which ui/WindowUser.cpp
// holds them to.
constexpr unsigned BOX_OK = 0x0;
constexpr unsigned BOX_OK_CANCEL = 0x1;
constexpr unsigned BOX_ICON_ERROR = 0x10;
constexpr unsigned BOX_ICON_INFORMATION = 0x40;
constexpr unsigned BOX_SYSTEM_MODAL = 0x1000;
constexpr int ANSWER_OK = 1;
constexpr int ANSWER_CANCEL = 2;

// One message box: its English message number (0 for a text that has none), its text as shown,
// its title (null: the application's box, titled with its name "Scrivo Setup") and its BOX_
// flags.
struct BoxRequest {
    unsigned messageId;
    const char* text;
    const char* title;
    unsigned type;
};

// What the product dialog offers, and what the user chose there.
struct ProductChoice {
    bool bEnableVocoraOnly = false;
    bool bEnableScrivoAndVocora = false;
    bool bEnableAddVoices = false;
    bool bShowVocora = false;
    bool bProPackage = false;
    CString strAddVoicesLabel;

    bool bInstallScrivo = false;
    bool bInstallVocora = false;
};

// The voice checklist: one line per item of the list, whose check flags the user sets.
struct VoiceChoice {
    VoiceList* pVoiceList = nullptr;
    bool bInstallVocora = false;
    bool bProPackage = false;
};

class IRunUser {
  public:
    // Shows the box and answers the button pressed (ANSWER_OK, ANSWER_CANCEL, ...).
    int Ask(const BoxRequest& box);
    // False when the user cancelled.
    [[nodiscard]] bool ChooseProducts(ProductChoice& choice);
    [[nodiscard]] bool ChooseVoices(VoiceChoice& choice);
    // The question asked last, for the run's outcome: "box 61309", "the product choice", ...
    const CString& LastQuestion() const { return m_strLastQuestion; }

    // The wait window between two packages: shown and drawn at once, gone with HideWait.
    virtual void ShowWait(const char* text) = 0;
    virtual void HideWait() = 0;
    // True once the run is to end: every question is then answered as cancelled, and nothing is
    // removed or started.
    virtual bool IsCloseRequested() const = 0;
    // False when nobody is at the screen: nothing is shown, not even the Installer's own window
    // during a removal, and each question takes its default answer.
    virtual bool ShowsWindows() const { return true; }

  protected:
    ~IRunUser() = default;
    virtual int DoAsk(const BoxRequest& box) = 0;
    virtual bool DoChooseProducts(ProductChoice& choice) = 0;
    virtual bool DoChooseVoices(VoiceChoice& choice) = 0;

  private:
    CString m_strLastQuestion;
};
