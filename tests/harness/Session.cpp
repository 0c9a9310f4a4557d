// LauncherSession: watches a launcher process for its dialogs and message boxes and answers
// them.
#include "tests/harness/Session.h"

#include <algorithm>

namespace harness {

namespace {

// Wait-window template 132: a caption and one text control, no buttons.
constexpr int WAIT_TEXT_ID = 1016;

std::string ButtonName(const ControlView& c) {
    switch (c.id) {
    case IDOK:
        return c.text.empty() ? "OK" : Utf8(c.text);
    case IDCANCEL:
        return c.text.empty() ? "Cancel" : Utf8(c.text);
    default:
        return Utf8(c.text);
    }
}

bool HasButtons(const DialogView& view) {
    return !view.Buttons().empty();
}

// Counted anew for each of the two looks, so a wait window must live about a second to have both
// paint states known.
constexpr DWORD kPaintPatienceMs = 500;

SeenWindow::Paint PaintState(HWND hwnd) {
    return WaitsToBePainted(hwnd) ? SeenWindow::Paint::Pending : SeenWindow::Paint::Painted;
}

} // namespace

bool IsWaitWindow(const SeenWindow& seen) {
    return seen.buttons.empty() && seen.view.Control(WAIT_TEXT_ID) != nullptr;
}

bool WaitsToBePainted(HWND hwnd) {
    RECT r;
    // FALSE leaves the background unerased, so asking does not alter what is being measured. Each
    // child has its own update region, hence the loop, which goes only one level down.
    bool pending = GetUpdateRect(hwnd, &r, FALSE) != 0;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        pending = pending || GetUpdateRect(child, &r, FALSE) != 0;
    return pending;
}

LauncherSession::LauncherSession(std::vector<Answer> answers, Answer otherwise)
    : m_answers(std::move(answers)), m_otherwise(std::move(otherwise)) {}

void LauncherSession::Look(DWORD pid, std::vector<HWND>& known) {
    for (HWND hwnd : FindTopLevelWindows("#32770", nullptr, pid)) {
        // A hidden window is not put in `known`, so a later pass takes it up once it is visible.
        if (std::find(known.begin(), known.end(), hwnd) != known.end() || !IsWindowVisible(hwnd))
            continue;
        known.push_back(hwnd);
        // Let the dialog finish its initialisation before it is read.
        Sleep(50);
        SeenWindow seen;
        seen.seenTick = GetTickCount();
        seen.view = ReadDialog(hwnd);
        // The wait window after the last package is gone again at once: one that went while it
        // was being read was not seen whole (under load its text can already be gone).
        if (!IsWindow(hwnd) && !HasButtons(seen.view))
            continue;
        seen.caption = Utf8(seen.view.caption);
        if (seen.view.Control(0xFFFF))
            seen.text = Utf8(seen.view.Text());
        else if (const ControlView* wait = seen.view.Control(WAIT_TEXT_ID);
                 wait && !HasButtons(seen.view))
            seen.text = Utf8(wait->text);
        for (int id : seen.view.Buttons())
            seen.buttons.push_back(ButtonName(*seen.view.Control(id)));
        if (HasButtons(seen.view)) {
            // With two answers and three dialogs, the third gets m_otherwise. m_next is not reset
            // by Run, so a second run goes on where the script stopped.
            const Answer& answer = m_next < m_answers.size() ? m_answers[m_next++] : m_otherwise;
            if (answer.before)
                answer.before();
            seen.answer = answer.button;
            PressButton(hwnd, answer.button);
        } else {
            // The index is the one `seen` receives from the push_back below, so nothing may be
            // added to m_seen in between. An index stays valid when the vector grows, as a pointer
            // would not.
            m_watched.push_back({hwnd, m_seen.size(), seen.seenTick, false});
        }
        m_seen.push_back(std::move(seen));
    }
}

long LauncherSession::Run(const std::string& commandLine, DWORD timeoutMs) {
    ChildProcess launcher = ChildProcess::Start(commandLine);
    if (!launcher.IsStarted())
        return -1;
    std::vector<HWND> known;
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    while (launcher.IsRunning() && GetTickCount() - start < timeoutMs) {
        Look(launcher.Id(), known);
        LookAgainAtWaitWindows();
        Sleep(15);
    }
    // The exit code and processor time are read before Kill, so that they describe the launcher's
    // own run and not its forced end.
    const long code = launcher.Wait(0);
    m_wallMs = GetTickCount() - start;
    m_cpuMs = launcher.CpuMilliseconds();
    launcher.Kill();
    return code;
}

// A window first seen at tick 1000 is judged from 1500 on, then invalidated, and judged again half
// a second after that. One that vanishes earlier is dropped, its remaining states left Unknown.
void LauncherSession::LookAgainAtWaitWindows() {
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        if (!IsWindow(it->hwnd)) {
            it = m_watched.erase(it);
            continue;
        }
        if (GetTickCount() - it->since < kPaintPatienceMs) {
            ++it;
            continue;
        }
        SeenWindow& seen = m_seen[it->seen];
        if (!it->uncovered) {
            // Must come before RedrawWindow, which itself makes the window and its controls wait
            // for painting.
            seen.paintedWhenShown = PaintState(it->hwnd);
            // As when another window that covered it moves away.
            RedrawWindow(it->hwnd, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            it->uncovered = true;
            it->since = GetTickCount();
            ++it;
        } else {
            seen.paintedWhenUncovered = PaintState(it->hwnd);
            it = m_watched.erase(it);
        }
    }
}

// A wait window's line ends in [0], a dialog answered with IDOK in [1].
std::string LauncherSession::Transcript() const {
    std::string out;
    for (const SeenWindow& seen : m_seen)
        out += seen.caption + ": " + seen.text + " [" + std::to_string(seen.answer) + "]\n";
    return out;
}

} // namespace harness
