// The probe's thread: the watched processes, their windows, what was seen.
#include "tests/harness/WindowProbe.h"

#include <tlhelp32.h>

#include <algorithm>

#include "tests/harness/Harness.h"

namespace harness {

namespace {

// How many looks at the windows go between two looks for new processes.
constexpr int kLooksPerProcessSearch = 20;

// Carries the watched ids into the EnumWindows callback and the matching windows back out; it
// borrows the set, which must outlive the enumeration.
struct Search {
    const std::set<DWORD>* pids;
    std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (search.pids->count(owner))
        search.windows.push_back(hwnd);
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

} // namespace

WindowProbe::WindowProbe(std::function<DWORD()> pid, bool andDescendants)
    : m_bDescendants(andDescendants) {
    // `pid` is captured by value because the thread goes on calling it after the constructor has
    // returned.
    m_thread = std::thread([this, pid] {
        for (int look = 0; !m_stop; ++look) {
            if (m_watched.empty()) {
                if (const DWORD target = pid())
                    m_watched.insert(target);
            }
            // The count runs from the thread's start: a target first known at look 7 has its
            // children searched for at look 20.
            if (m_bDescendants && !m_watched.empty() && look % kLooksPerProcessSearch == 0)
                AddDescendants();
            if (!m_watched.empty())
                Look();
            Sleep(1);
        }
    });
}

WindowProbe::~WindowProbe() {
    Stop();
}

std::vector<std::string> WindowProbe::Stop() {
    m_stop = true;
    // The join makes reading m_seen safe without a lock, and the check lets the destructor call
    // Stop again after a test has.
    if (m_thread.joinable())
        m_thread.join();
    return m_seen;
}

void WindowProbe::AddDescendants() {
    const UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return;
    // A child can come before its parent in the list: go round until nothing is added.
    for (bool added = true; added;) {
        added = false;
        PROCESSENTRY32 entry = {};
        // Process32First fails unless dwSize is set beforehand.
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot.get(), &entry); more;
             more = Process32Next(snapshot.get(), &entry)) {
            // Ids are only ever added, so a grandchild stays watched after its parent has ended.
            if (m_watched.count(entry.th32ParentProcessID) && !m_watched.count(entry.th32ProcessID))
                added = m_watched.insert(entry.th32ProcessID).second;
        }
    }
}

void WindowProbe::Look() {
    Search search{&m_watched, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    for (HWND hwnd : search.windows) {
        const std::string className = ClassNameOf(hwnd);
        if (!IsWindowVisible(hwnd) && className != "#32770")
            continue;
        const std::string seen = className + " \"" + Utf8(WindowTextW(hwnd)) + "\"" +
                                 (IsWindowVisible(hwnd) ? " visible" : " made");
        // The state is part of the text, so a dialog found hidden and later shown gives two
        // entries, "made" then "visible".
        if (std::find(m_seen.begin(), m_seen.end(), seen) == m_seen.end())
            m_seen.push_back(seen);
    }
}

} // namespace harness
