/*
 * Finds the process behind a trace text, from its window when it names one and otherwise by
 * elimination. Both ways share the list of tracked processes, whose open handles tell when a
 * process has ended and its id may belong to another. A process that has once named itself is no
 * longer a candidate for guessing. The finder must be built before the programs to be recognized
 * start, because it sets aside the processes it finds running then.
 */
#include "tools/traceview/Senders.h"

#include <tlhelp32.h>

#include <algorithm>

namespace {

// How long a windowed candidate may take to answer the null message before it counts as the
// sender waiting in its send.
constexpr UINT kProbeMs = 100;

// In units of 100 ns, so that a greater value means a younger process. 0, when the times cannot be
// read, ranks as the oldest in Guessed.
ULONGLONG CreationTime(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// A wait of 0 ms only polls. The handle needs the SYNCHRONIZE right; a wait that fails counts as
// still running.
bool HasEnded(HANDLE process) {
    return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

struct WindowSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindWindowOf(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->pid)
        return TRUE;
    search->found = hwnd;
    // FALSE stops the enumeration at the first window of the process.
    return FALSE;
}

// Null when the process has no top-level window. Hidden windows count too.
HWND TopLevelWindowOf(DWORD pid) {
    WindowSearch search{pid, nullptr};
    EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

std::vector<RunningProcess> RunningProcesses() {
    std::vector<RunningProcess> processes;
    UniqueResource<FileHandleTraits> snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return processes;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless the size is set.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more;
         more = Process32Next(snapshot.get(), &entry))
        processes.push_back(
            RunningProcess{entry.th32ProcessID, entry.th32ParentProcessID, entry.szExeFile});
    return processes;
}

SenderFinder::SenderFinder() {
    for (const RunningProcess& p : RunningProcesses())
        m_before.push_back(p.pid);
}

void SenderFinder::Track(HANDLE process, DWORD pid, const std::string& program) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return;
    // The finder owns the duplicate, so the caller may close its own handle. The process can still
    // be guessed until a text names it.
    m_tracked.push_back(Tracked{pid, program, UniqueHandle(copy), CreationTime(copy), false});
}

Sender SenderFinder::Identify(HWND senderWindow) {
    // A program sends its texts in a row: the window it named last is that same program while it
    // runs (a window's handle is not given to another window before thousands of others).
    if (senderWindow && senderWindow == m_lastWindow)
        return m_lastSender;
    DWORD pid = 0;
    if (senderWindow)
        GetWindowThreadProcessId(senderWindow, &pid);
    // A guess is not remembered in m_lastWindow: the next text without a window may come from
    // another process.
    if (!pid)
        return Guessed();
    m_lastWindow = senderWindow;
    m_lastSender = Named(pid);
    return m_lastSender;
}

Sender SenderFinder::Named(DWORD pid) {
    const auto known = std::find_if(m_tracked.begin(), m_tracked.end(),
                                    [pid](const Tracked& t) { return t.pid == pid; });
    if (known != m_tracked.end()) {
        if (!HasEnded(known->process.get())) {
            known->namesItself = true;
            return SenderOf(*known);
        }
        // The id now belongs to another program, so the stale entry goes and the search below
        // looks the id up afresh.
        m_tracked.erase(known);
    }
    for (const RunningProcess& p : RunningProcesses()) {
        if (p.pid != pid)
            continue;
        // Kept only with a handle that tells when it has ended, after which its id may be
        // given to another program.
        UniqueHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid));
        if (!process)
            return Sender{pid, p.program};
        const ULONGLONG created = CreationTime(process.get());
        m_tracked.push_back(Tracked{pid, p.program, std::move(process), created, true});
        return SenderOf(m_tracked.back());
    }
    // The id came from the window, but the process has left the list since; only its name is
    // unknown.
    return Sender{pid, "?"};
}

Sender SenderFinder::Guessed() {
    // Must come before the pointers are collected: it changes m_tracked, which would leave them
    // dangling.
    Refresh();
    std::vector<const Tracked*> candidates;
    for (const Tracked& t : m_tracked)
        if (!t.namesItself)
            candidates.push_back(&t);
    if (candidates.size() == 1)
        return SenderOf(*candidates.front());
    const Tracked* blocked = nullptr;
    int blockedCount = 0;
    const Tracked* youngestWindowless = nullptr;
    for (const Tracked* candidate : candidates) {
        const Tracked& t = *candidate;
        if (HWND window = TopLevelWindowOf(t.pid)) {
            DWORD_PTR ignored = 0;
            if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, kProbeMs,
                                     &ignored)) {
                blocked = &t;
                ++blockedCount;
            }
        } else if (!youngestWindowless || t.created > youngestWindowless->created) {
            youngestWindowless = &t;
        }
    }
    // With two or more blocked candidates nothing tells them apart, so the sender stays unknown,
    // even if a windowless candidate exists.
    if (blockedCount == 1)
        return SenderOf(*blocked);
    if (blockedCount == 0 && youngestWindowless)
        return SenderOf(*youngestWindowless);
    return Sender{};
}

void SenderFinder::Refresh() {
    // Ended processes go first, or a new process that was given the id of one would be skipped
    // below as already tracked.
    Prune();
    const DWORD self = GetCurrentProcessId();
    for (const RunningProcess& p : RunningProcesses()) {
        if (p.pid == self || std::find(m_before.begin(), m_before.end(), p.pid) != m_before.end())
            continue;
        if (std::any_of(m_tracked.begin(), m_tracked.end(),
                        [&p](const Tracked& t) { return t.pid == p.pid; }))
            continue;
        UniqueHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, p.pid));
        // Without a handle its end could not be noticed, so it does not become a candidate.
        if (!process)
            continue;
        const ULONGLONG created = CreationTime(process.get());
        m_tracked.push_back(Tracked{p.pid, p.program, std::move(process), created, false});
    }
}

void SenderFinder::Prune() {
    m_tracked.erase(std::remove_if(m_tracked.begin(), m_tracked.end(),
                                   [](const Tracked& t) { return HasEnded(t.process.get()); }),
                    m_tracked.end());
}
