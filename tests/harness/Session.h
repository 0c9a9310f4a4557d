// LauncherSession: runs setup.exe as the user would meet it, answering each dialog and message
// box it shows from a script, and keeps what was seen, in order.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/harness/Harness.h"

namespace harness {

// What the user does with one dialog or message box: optionally something first (close the
// main product's toolbar window, say), then a button.
struct Answer {
    int button = IDOK;
    std::function<void()> before;
};

// One dialog or message box of the launcher, as it was shown.
struct SeenWindow {
    std::string caption;              // UTF-8
    std::string text;                 // a message box's text; the wait window's text
    std::vector<std::string> buttons; // visible buttons' names ("OK", "Cancel", or their text)
    int answer = 0;                   // the button pressed; 0 for the wait window
    DialogView view;                  // its controls as they were when it appeared
    DWORD seenTick = 0;               // when it was first seen
    // A window without buttons (the wait window) is looked at again: half a second after it
    // appeared, whether it and its controls had been painted; then it is uncovered (made to
    // need painting again), and half a second later, whether it had been painted again.
    // Unknown when it was gone before.
    enum class Paint { Unknown, Pending, Painted };
    Paint paintedWhenShown = Paint::Unknown;
    Paint paintedWhenUncovered = Paint::Unknown;
};

// Whether a window seen is the launcher's wait window (template 132: no buttons, its one text
// control), not the Installer's own progress window of a removal, which may show the same caption
// for a moment before it names its product.
bool IsWaitWindow(const SeenWindow& seen);

// Whether a window, or any of its controls, still waits to be painted (its update region is not
// empty), as seen from any process.
bool WaitsToBePainted(HWND hwnd);

class LauncherSession {
  public:
    // The answers are used in order, one per dialog or message box that asks for one; when
    // they run out, `otherwise` answers.
    LauncherSession(std::vector<Answer> answers, Answer otherwise = Answer{IDCANCEL, nullptr});

    // Starts the command line, answers until the launcher has ended or `timeoutMs` has passed;
    // answers the exit code, or -1 when it was still running (it is then ended).
    long Run(const std::string& commandLine, DWORD timeoutMs = 180000);

    const std::vector<SeenWindow>& Seen() const { return m_seen; }
    // The launcher's processor time and its wall time over the last run, in milliseconds.
    double CpuMilliseconds() const { return m_cpuMs; }
    double WallMilliseconds() const { return m_wallMs; }
    // The captions and texts seen, one "caption: text [answer]" line each, for messages.
    std::string Transcript() const;

  private:
    void Look(DWORD pid, std::vector<HWND>& known);
    void LookAgainAtWaitWindows();
    struct Watched {
        HWND hwnd;
        size_t seen;    // index in m_seen
        DWORD since;    // tick of the last step
        bool uncovered; // the second step is due
    };
    std::vector<Watched> m_watched;
    std::vector<Answer> m_answers;
    Answer m_otherwise;
    size_t m_next = 0;
    std::vector<SeenWindow> m_seen;
    double m_cpuMs = 0;
    double m_wallMs = 0;
};

} // namespace harness
