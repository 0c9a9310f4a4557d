// ScriptedUser and PollingHost: a run's user and host for the launcher's tests that drive a CRun
// without a window. The user answers every question from a script and keeps what it was asked
// ("box <number>: <text>", "products", "voices"); the host waits by looking again every few
// milliseconds and handles no message.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "launcher/Run.h"
#include "state/RunUser.h"

class ScriptedUser final : public IRunUser {
  public:
    void ShowWait(const char* text) override { m_waits.emplace_back(text); }
    void HideWait() override {}
    HWND Owner() const override { return nullptr; }
    bool IsCloseRequested() const override {
        // A close that comes once the run has asked this many times (-1: never by itself).
        if (m_nCloseAtCheck >= 0 && m_nChecks++ >= m_nCloseAtCheck)
            return true;
        return m_bCloseRequested;
    }

    std::function<int(const BoxRequest&)> m_answerBox = [](const BoxRequest&) { return IDOK; };
    std::function<bool(ProductChoice&)> m_chooseProducts = [](ProductChoice&) { return false; };
    std::function<bool(VoiceChoice&)> m_chooseVoices = [](VoiceChoice&) { return true; };
    std::vector<std::string> m_asked;
    std::vector<std::string> m_waits;
    bool m_bCloseRequested = false;
    int m_nCloseAtCheck = -1;
    mutable int m_nChecks = 0;

  private:
    int DoAsk(const BoxRequest& box) override {
        m_asked.push_back("box " + std::to_string(box.messageId) + ": " + box.text);
        return m_answerBox(box);
    }
    bool DoChooseProducts(ProductChoice& choice) override {
        m_asked.emplace_back("products");
        return m_chooseProducts(choice);
    }
    bool DoChooseVoices(VoiceChoice& choice) override {
        m_asked.emplace_back("voices");
        return m_chooseVoices(choice);
    }
};

class PollingHost final : public IRunHost {
  public:
    void StartWatchdog() override { m_bWatchdogStarted = true; }
    bool WaitWhile(CFunctionRef<bool()> condition, DWORD patienceMs) override {
        const DWORD start = GetTickCount();
        while (condition()) {
            if (GetTickCount() - start >= patienceMs)
                return false;
            Sleep(20);
        }
        return true;
    }
    bool m_bWatchdogStarted = false;
};
