// ScriptedUser and PollingHost: a run's user and window for the launcher's tests that drive a CRun
// without a frame, on this process's Windows machine. The user answers every question from a
// script and keeps what it was asked ("box <number>: <text>", "products", "voices"); the host
// waits by looking again every few milliseconds and handles no message, and keeps the timers it
// was asked for.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "launcher/Run.h"
#include "state/RunUser.h"
#include "ui/WindowsMachine.h"

class ScriptedUser final : public IRunUser {
  public:
    void ShowWait(const char* text) override { m_waits.emplace_back(text); }
    void HideWait() override {}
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

class PollingHost final : public IRunWindow {
  public:
    void PostClose() override {}
    void EndBoxes() override {}
    void Close() override {}
    void SetTimer(unsigned id, unsigned) override {
        m_bWatchdogStarted = m_bWatchdogStarted || id == ID_TIMER_WATCHDOG;
    }
    bool IsSignalQueued() override { return false; }
    bool WaitWhile(CFunctionRef<bool()> condition, unsigned long patienceMs) override {
        const DWORD start = GetTickCount();
        while (condition()) {
            if (GetTickCount() - start >= patienceMs)
                return false;
            Sleep(20);
        }
        return true;
    }
    RunMachine Machine() { return m_machine.Parts(); }

    bool m_bWatchdogStarted = false;

  private:
    CWindowsMachine m_machine;
};
