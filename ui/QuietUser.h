// CQuietUser: the run's user when nobody answers (/quiet, /passive). It shows no question: every
// box takes OK, the default of each (a refusal or a failure then ends the run as it would after
// OK), the product dialog takes its first button, the main product alone, and the voice
// checklist its preselection. With /passive it shows the wait window, for whoever watches. A
// close of the launcher's window is seen as for the window's user.
#pragma once

#include <windows.h>

#include "state/RunUser.h"
#include "ui/WaitDialog.h"

class CQuietUser final : public IRunUser {
  public:
    CQuietUser() = default;
    explicit CQuietUser(bool showsWait) : m_bShowsWait(showsWait) {}
    CQuietUser(const CQuietUser&) = delete;
    CQuietUser& operator=(const CQuietUser&) = delete;

    // The launcher's window, once it exists: its close ends the run; it owns the wait window.
    void SetLauncher(HWND launcher) { m_launcher = launcher; }

    void ShowWait(const char* text) override;
    void HideWait() override;
    bool IsCloseRequested() const override;
    bool ShowsWindows() const override { return false; }

  private:
    int DoAsk(const BoxRequest& box) override;
    bool DoChooseProducts(ProductChoice& choice) override;
    bool DoChooseVoices(VoiceChoice& choice) override;

    HWND m_launcher = nullptr;
    const bool m_bShowsWait = false;
    CWaitDisplay m_wait;
};
