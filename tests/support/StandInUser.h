// StandInUser: an IRunUser for tests that call a subsystem's operations without the frame: its
// boxes are shown as the launcher shows them, owned by the window the test gives (none by
// default); it offers no dialog and no wait window; a close is requested when the test says.
#pragma once

#include "framework/Modal.h"
#include "state/RunUser.h"

class StandInUser final : public IRunUser {
  public:
    void ShowWait(const char*) override {}
    void HideWait() override {}
    bool IsCloseRequested() const override { return m_bCloseRequested; }

    HWND m_owner = nullptr;
    bool m_bCloseRequested = false;

  private:
    int DoAsk(const BoxRequest& box) override {
        return ShowMessageBox(m_owner, box.text, box.title ? box.title : "Scrivo Setup", box.type);
    }
    bool DoChooseProducts(ProductChoice&) override { return false; }
    bool DoChooseVoices(VoiceChoice&) override { return false; }
};
