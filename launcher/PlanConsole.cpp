// The console a /plan run prints to.
#include "launcher/PlanConsole.h"

#include <memory>
#include <new>

#include "common/WideText.h"
#include "framework/String.h"

// Chooses one output handle at construction and sends each line to it. A usable standard output
// wins; otherwise the parent's console is attached and opened, and with neither the handle stays
// null and Write does nothing. Files and pipes get the ANSI bytes, a console gets UTF-16.
CPlanConsole::CPlanConsole() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == INVALID_HANDLE_VALUE || (out && GetFileType(out) == FILE_TYPE_UNKNOWN))
        out = nullptr;
    if (!out && AttachConsole(ATTACH_PARENT_PROCESS)) {
        m_attached.reset(CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
        out = m_attached.get();
    }
    m_out = out;
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console handle, which tells it from a file or pipe.
    m_bConsole = m_out && GetConsoleMode(m_out, &mode);
}

void CPlanConsole::Write(const char* line) const {
    if (!m_out)
        return;
    CString text(line);
    text.Replace("\n", "\r\n");
    DWORD written = 0;
    // A file or a pipe gets UTF-8, as the logs do, whatever the code page of the machine that
    // reads it.
    if (!m_bConsole) {
        const CString utf8 = AnsiToUtf8(text);
        WriteFile(m_out, utf8.c_str(), static_cast<DWORD>(utf8.GetLength()), &written, nullptr);
        return;
    }
    const int length = MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
    if (length <= 0)
        return;
    const std::unique_ptr<WCHAR[]> wide(new (std::nothrow) WCHAR[length]);
    if (!wide)
        return;
    MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), wide.get(), length);
    WriteConsoleW(m_out, wide.get(), static_cast<DWORD>(length), &written, nullptr);
}
