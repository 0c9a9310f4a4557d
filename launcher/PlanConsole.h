// CPlanConsole: where a /plan run prints its plan beside its log: the standard output when it
// goes somewhere (a file or a pipe that the starting program gave), else the console of the
// program that started the launcher, when that has one.
#pragma once

#include <windows.h>

#include "framework/Handle.h"

class CPlanConsole {
  public:
    CPlanConsole();
    CPlanConsole(const CPlanConsole&) = delete;
    CPlanConsole& operator=(const CPlanConsole&) = delete;

    bool IsThere() const { return m_out != nullptr; }
    // One line, ending with "\n": written with a CR LF line end; to a console through its
    // wide-character output, so that the ANSI text reads right whatever the console's code page;
    // to a file or a pipe in UTF-8, without a byte order mark (the output may be appended to).
    void Write(const char* line) const;

  private:
    HANDLE m_out = nullptr;
    // The console's output when it was attached; the standard output is not the launcher's to
    // close.
    UniqueFileHandle m_attached;
    bool m_bConsole = false;
};
