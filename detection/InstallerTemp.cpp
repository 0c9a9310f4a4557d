// The Installer's temporary folder: the environment's, or the system's when that one is missing.
#include "detection/InstallerTemp.h"

#include <windows.h>

#include "common/Trace.h"
#include "common/WideText.h"

namespace {

bool IsFolder(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

void GiveTheInstallerATemporaryFolder() {
    wchar_t current[MAX_PATH + 1] = L"";
    const DWORD length = GetTempPathW(MAX_PATH + 1, current);
    if (length > 0 && length <= MAX_PATH && IsFolder(current))
        return;
    // The system's temporary folder, which every account may create files in; the one SYSTEM's
    // own runs use.
    wchar_t system[MAX_PATH + 1] = L"";
    const UINT windows = GetSystemWindowsDirectoryW(system, MAX_PATH - 5);
    const bool formed = windows > 0 && windows < MAX_PATH - 5;
    if (formed)
        lstrcatW(system, L"\\Temp");
    const CString missing = Utf8ToAnsi(WideToUtf8(current));
    if (!formed || !IsFolder(system)) {
        TraceMessage("GiveTheInstallerATemporaryFolder> the temporary folder %s does not exist, "
                     "nor does the system's: the Installer may not answer\n",
                     missing.c_str());
        return;
    }
    SetEnvironmentVariableW(L"TMP", system);
    SetEnvironmentVariableW(L"TEMP", system);
    TraceMessage("GiveTheInstallerATemporaryFolder> the temporary folder %s does not exist: the "
                 "Installer and the setups work in %s\n",
                 missing.c_str(), Utf8ToAnsi(WideToUtf8(system)).c_str());
}
