// WindowProbe: looks, from a thread of the test, again and again at the top-level windows of a
// process (and, when asked, of every process it starts and they start) and keeps each that was
// visible (a message box, a dialog, the wait window, the frame, a setup's progress) and each
// message box or dialog made at all, so that a test sees what a person at the screen could have.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace harness {

class WindowProbe {
  public:
    // `pid` answers the process to watch, 0 while it is not known yet.
    explicit WindowProbe(std::function<DWORD()> pid, bool andDescendants = false);
    ~WindowProbe();
    WindowProbe(const WindowProbe&) = delete;
    WindowProbe& operator=(const WindowProbe&) = delete;
    // What was seen, one "class \"title\" visible" (or "made") each, in the order first seen.
    std::vector<std::string> Stop();

  private:
    void AddDescendants();
    void Look();

    const bool m_bDescendants;
    std::set<DWORD> m_watched;
    std::atomic<bool> m_stop{false};
    std::vector<std::string> m_seen;
    std::thread m_thread;
};

} // namespace harness
