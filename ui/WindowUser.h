// CWindowUser: the run's user at the screen. Its boxes and dialogs are owned by the launcher's
// window; a close of that window from outside ends them as if cancelled (framework/Modal.h).
#pragma once

#include <windows.h>

#include "state/RunUser.h"
#include "ui/WaitDialog.h"

// A close of the launcher's window came while a box waited (the boxes were cancelled), or one
// waits in the window's queue.
bool IsLauncherCloseRequested(HWND launcher);

class CWindowUser final : public IRunUser {
  public:
    CWindowUser() = default;
    explicit CWindowUser(HWND owner) : m_owner(owner) {}
    ~CWindowUser() = default;
    CWindowUser(const CWindowUser&) = delete;
    CWindowUser& operator=(const CWindowUser&) = delete;

    // The window that owns the boxes and dialogs, once it exists.
    void SetOwner(HWND owner) { m_owner = owner; }

    void ShowWait(const char* text) override;
    void HideWait() override;
    bool IsCloseRequested() const override { return IsLauncherCloseRequested(m_owner); }

  private:
    int DoAsk(const BoxRequest& box) override;
    bool DoChooseProducts(ProductChoice& choice) override;
    bool DoChooseVoices(VoiceChoice& choice) override;

    HWND m_owner = nullptr;
    CWaitDisplay m_wait;
};
