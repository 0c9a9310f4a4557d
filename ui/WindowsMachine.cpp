// The message texts, the clock and the other programs' windows on Windows.
#include "ui/WindowsMachine.h"

#include "framework/Modal.h"

CString CWindowsMessages::Load(unsigned id) {
    CString text;
    text.Load(id);
    return text;
}

// Gives an empty text when the system has no message for `error` or when it does not fit the
// buffer: the length is then 0 and both loops are skipped. "Access is denied." followed by CR and
// LF first gains two blanks, then loses them.
CString CWindowsMessages::SystemText(unsigned long error) {
    char text[512] = "";
    // No arguments are passed, so inserts such as %1 must stay as plain text.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, sizeof text, nullptr);
    // One line: the system's line ends become blanks, the blanks at the end go.
    CString line;
    for (DWORD i = 0; i < length; ++i)
        line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    while (!line.IsEmpty() && line[line.GetLength() - 1] == ' ')
        line = CString(line.c_str(), line.GetLength() - 1);
    return line;
}

// The count wraps to 0 after about 49.7 days; take spans by unsigned subtraction, which stays
// right across one wrap.
std::uint32_t CWindowsClock::Ticks() {
    return GetTickCount();
}

// The leading `::` picks the free function; without it the method would call itself.
void CWindowsClock::WaitPaintingOnly(std::uint32_t start, std::uint32_t ms) {
    ::WaitPaintingOnly(start, ms);
}

void CWindowsWindows::AddEarlierLauncher(HWND launcher) {
    // Windows beyond the eighth are dropped and so are not waited for.
    if (m_nEarlier < kMaxEarlier)
        m_earlier[m_nEarlier++] = launcher;
}

bool CWindowsWindows::MainProductRuns() {
    return FindWindowA(MAIN_PRODUCT_TOOLBAR_CLASS, nullptr) != nullptr;
}

bool CWindowsWindows::EarlierLauncherRuns() {
    for (int i = 0; i < m_nEarlier; ++i) {
        if (IsWindow(m_earlier[i]))
            return true;
    }
    return false;
}
