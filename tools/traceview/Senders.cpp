#include "tools/traceview/Senders.h"

#include <tlhelp32.h>

#include <algorithm>

namespace {

// How long a windowed candidate may take to answer the null message before it counts as the
// sender waiting in its send.
constexpr UINT kProbeMs = 100;

template <typename Visit> void EachProcess(Visit visit) {
    UniqueResource<FileHandleTraits> snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more;
         more = Process32Next(snapshot.get(), &entry))
        visit(entry);
}

ULONGLONG CreationTime(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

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
    return FALSE;
}

HWND TopLevelWindowOf(DWORD pid) {
    WindowSearch search{pid, nullptr};
    EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

SenderFinder::SenderFinder() {
    EachProcess([this](const PROCESSENTRY32& entry) { m_before.push_back(entry.th32ProcessID); });
}

void SenderFinder::Track(HANDLE process, DWORD pid, const std::string& program) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return;
    m_tracked.push_back(Tracked{pid, program, UniqueHandle(copy), CreationTime(copy)});
}

void SenderFinder::Refresh() {
    Prune(); // a process id may have been given again
    const DWORD self = GetCurrentProcessId();
    EachProcess([this, self](const PROCESSENTRY32& entry) {
        const DWORD pid = entry.th32ProcessID;
        if (pid == self || std::find(m_before.begin(), m_before.end(), pid) != m_before.end())
            return;
        for (const Tracked& t : m_tracked)
            if (t.pid == pid)
                return;
        UniqueHandle process(
            OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_DUP_HANDLE, FALSE, pid));
        if (!process)
            return;
        const ULONGLONG created = CreationTime(process.get());
        m_tracked.push_back(Tracked{pid, entry.szExeFile, std::move(process), created});
    });
}

Sender SenderFinder::Identify() {
    if (m_tracked.size() == 1)
        return SenderOf(m_tracked.front());
    Prune();
    if (m_tracked.size() == 1)
        return SenderOf(m_tracked.front());
    const Tracked* blocked = nullptr;
    int blockedCount = 0;
    const Tracked* youngestWindowless = nullptr;
    for (const Tracked& t : m_tracked) {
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
    if (blockedCount == 1)
        return SenderOf(*blocked);
    if (blockedCount == 0 && youngestWindowless)
        return SenderOf(*youngestWindowless);
    return Sender{};
}

void SenderFinder::Prune() {
    m_tracked.erase(std::remove_if(m_tracked.begin(), m_tracked.end(),
                                   [](const Tracked& t) { return HasEnded(t.process.get()); }),
                    m_tracked.end());
}
