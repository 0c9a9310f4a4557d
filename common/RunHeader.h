// The header of a run's log, the same in the launcher's own log (/log) and the trace viewer's:
// when the run started (with the local time's offset from UTC), its command line, the program
// and the pkgping.exe beside it with their versions, Windows, and whether the program runs
// elevated. Values in the ANSI code page, as the programs write.
#pragma once

#include <windows.h>

#include "framework/String.h"

struct RunHeaderField {
    CString name;
    CString value;
};
constexpr int RUN_HEADER_FIELDS = 6;

// The header of the run of the program at `programPath` (a full path), whose process is
// `process`, started at `started` (local time) with `commandLine`.
void MakeRunHeader(const SYSTEMTIME& started, const char* commandLine, const char* programPath,
                   HANDLE process, RunHeaderField (&fields)[RUN_HEADER_FIELDS]);

// "2026-12-18 09:30:12.345 (local time, UTC+01:00)" for a local time taken now.
CString StartedValue(const SYSTEMTIME& started);
// "version 1.0.0.1" from the program's version resource, read as data (nothing of the file
// runs, and no library is needed for it); "no version resource"; "not found".
CString ProgramVersionText(const char* path);
// "10.0 build 19045" with the service pack, and the Wine version under Wine: the version as it
// is, whatever the program's manifest declares.
CString WindowsVersionText();
// Whether the process runs elevated, from its token: "yes", "no", or "unknown" where the token
// cannot be read (Windows before Vista has no elevation; a program that is not elevated may not
// open an elevated program's token).
CString ElevationText(HANDLE process);
