// WindowProbe: looks, from its own thread, again and again at every top-level window of one
// process and keeps each that was visible (a message box, a dialog, the wait window, the frame)
// and each message box or dialog made at all.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace harness {

class WindowProbe {
  public:
    // `pid` answers the process to look at, 0 while it is not known yet.
    explicit WindowProbe(std::function<DWORD()> pid);
    ~WindowProbe() { Stop(); }
    WindowProbe(const WindowProbe&) = delete;
    WindowProbe& operator=(const WindowProbe&) = delete;
    // What was seen, one "class \"title\" visible" (or "made") each, in the order first seen.
    std::vector<std::string> Stop();

  private:
    void Look(DWORD target);

    std::atomic<bool> m_stop{false};
    std::vector<std::string> m_seen;
    std::thread m_thread;
};

} // namespace harness
