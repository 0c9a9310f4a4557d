// Post-install actions: the speech-token clean-up, the desktop shortcut probe and removal, and
// the keyboard product's INI-file mapping to the current user's registry.
#include "runner/PostInstall.h"

#include <shlobj.h>

#include <cstring>

#include "common/Path.h"
#include "common/Registry.h"
#include "common/Trace.h"
#include "framework/Handle.h"

namespace {

const char kTokenEnumsKey[] = "SOFTWARE\\Microsoft\\Speech\\Voices\\TokenEnums";
const char kAcapelaTokenEnum[] = "Acapela Multimedia Scrivo 3";
const char kScrivoShortcut[] = "Scrivo 2 Fr.lnk";
// Windows matches a mapping to an INI file by this last key component, so it has to stay equal to
// the file name passed to the flush in RegistryMapIniFile.
const char kIniMappingKey[] =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\Tavlo3.ini";
// The same path is spelled out after "USR:" in every target below; change them together.
const char kTavloUserKey[] = "Software\\Tavlo3";

// Each section of "Tavlo3.ini" goes to its own key below HKEY_CURRENT_USER "Software\Tavlo3".
struct IniMapping {
    // The section becomes the value name under the mapping key and the target its data.
    const char* section;
    const char* target;
};
const IniMapping kTavloMappings[] = {
    {"** DEFAULT **", "#USR:Software\\Tavlo3\\** DEFAULT **"},
    {"** Tavlo Setup **", "#USR:Software\\Tavlo3\\** Tavlo Setup **"},
    {"** Tavlo Color Table **", "#USR:Software\\Tavlo3\\** Tavlo Color Table **"},
    {"Delays", "#USR:Software\\Tavlo3\\Delays"},
    {"** Tavlo Scanning **", "#USR:Software\\Tavlo3\\** Tavlo Scanning **"},
};

} // namespace

bool DeleteAcapelaTokenEnum() {
    // A key that is not there is the usual case, and the core's setup starts either way.
    (void)DeleteRegistrySubKey(HKEY_LOCAL_MACHINE, kTokenEnumsKey, kAcapelaTokenEnum);
    return true;
}

bool LookForScrivoIcon(int folderId, CString& path) {
    char* folder = path.GetBuffer(MAX_PATH);
    const HRESULT hres = SHGetFolderPathA(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, folder);
    path.ReleaseBuffer();
    // Windows answers S_FALSE, with an empty buffer, for a folder that does not exist.
    if (hres != S_OK) {
        TraceMessage("CMainFrame::LookForScrivoIcon: Couldn't get standard directory: %d hres=%x\n",
                     folderId, static_cast<unsigned>(hres));
        path.Empty();
        return false;
    }
    // A plain file name, which climbs nothing: the join cannot fail.
    (void)AppendPath(path, kScrivoShortcut);
    TraceMessage("CMainFrame::LookForScrivoIcon> Looking for %s\n", path.c_str());
    if (FileExists(path))
        return true;
    TraceMessage("Not found\n");
    path.Empty();
    return false;
}

void DeleteScrivoShortcuts() {
    // Both desktops are probed independently: finding the shortcut on the first, or failing to
    // delete it there, does not skip the second.
    for (int folderId : {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY}) {
        CString shortcut;
        if (LookForScrivoIcon(folderId, shortcut)) {
            TraceMessage("Calling DeleteFile on %s\n", shortcut.c_str());
            DeleteFileA(shortcut);
        }
    }
}

bool RegistryMapIniFile() {
    UniqueHKey mapping;
    const LONG created =
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kIniMappingKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, mapping.put(), nullptr);
    if (created != ERROR_SUCCESS) {
        TraceMessage("CMainFrame::RegistryMapIniFile()-> RegCreateKeyEx() failed, return value was "
                     "0x%x (%d)\n",
                     static_cast<unsigned>(created), static_cast<int>(created));
        return false;
    }
    for (const IniMapping& entry : kTavloMappings) {
        if (!RegistryAddNewValue(mapping.get(), entry.section, entry.target))
            return false;
    }
    UniqueHKey user;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kTavloUserKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, user.put(), nullptr) == ERROR_SUCCESS) {
        // The system caches INI files; the flush makes the new mapping apply at once.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, L"Tavlo3.ini");
    }
    return true;
}

bool RegistryAddNewValue(HKEY key, const char* valueName, const char* value) {
    if (!key) {
        TraceMessage("CMainFrame::RegistryAddNewValue()-> hKeyIni is NULL\n");
        return false;
    }
    if (!valueName) {
        TraceMessage("CMainFrame::RegistryAddNewValue()-> lpszSection is NULL\n");
        return false;
    }
    if (!value) {
        TraceMessage("CMainFrame::RegistryAddNewValue()-> lpszValue is NULL\n");
        return false;
    }
    if (!*value) {
        TraceMessage("CMainFrame::RegistryAddNewValue()-> lpszValue has no characters\n");
        return false;
    }
    const DWORD size = static_cast<DWORD>(std::strlen(value) + 1);
    const LONG set =
        RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), size);
    if (set != ERROR_SUCCESS) {
        TraceMessage("CMainFrame::RegistryAddNewValue()-> RegSetValueEx() failed, the return code "
                     "was  0x%x (%d)\n",
                     static_cast<unsigned>(set), static_cast<int>(set));
        return false;
    }
    return true;
}
