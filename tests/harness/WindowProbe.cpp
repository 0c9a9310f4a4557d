// The probe that sees every window a process shows.
#include "tests/harness/WindowProbe.h"

#include <algorithm>

#include "tests/harness/Harness.h"

namespace harness {

namespace {

struct Search {
    DWORD pid;
    std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == search.pid)
        search.windows.push_back(hwnd);
    return TRUE;
}

} // namespace

WindowProbe::WindowProbe(std::function<DWORD()> pid) {
    m_thread = std::thread([this, pid] {
        DWORD target = 0;
        while (!m_stop) {
            if (!target)
                target = pid();
            if (target)
                Look(target);
            Sleep(1);
        }
    });
}

std::vector<std::string> WindowProbe::Stop() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_seen;
}

void WindowProbe::Look(DWORD target) {
    Search search{target, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    for (HWND hwnd : search.windows) {
        const std::string className = ClassNameOf(hwnd);
        if (!IsWindowVisible(hwnd) && className != "#32770")
            continue;
        const std::string seen = className + " \"" + Utf8(WindowTextW(hwnd)) + "\"" +
                                 (IsWindowVisible(hwnd) ? " visible" : " made");
        if (std::find(m_seen.begin(), m_seen.end(), seen) == m_seen.end())
            m_seen.push_back(seen);
    }
}

} // namespace harness
