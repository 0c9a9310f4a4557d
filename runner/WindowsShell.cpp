// The registry and shell actions on Windows.
#include "runner/WindowsShell.h"

#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>

#include "catalog/Catalog.h"
#include "runner/PostInstall.h"
#include "runner/UpgradeMarker.h"

bool CWindowsShell::UpgradeMarkerExists() {
    // The leading :: picks the free function of the same name; without it the method would call
    // itself without end.
    return ::UpgradeMarkerExists();
}

bool CWindowsShell::SetUpgradeMarker() {
    return ::SetUpgradeMarker();
}

bool CWindowsShell::DeleteUpgradeMarker() {
    return ::DeleteUpgradeMarker();
}

bool CWindowsShell::DeleteAcapelaTokenEnum() {
    return ::DeleteAcapelaTokenEnum();
}

bool CWindowsShell::ScrivoIconExists() {
    CString path;
    // A find on the user's own desktop skips the common one; the path found is dropped.
    return LookForScrivoIcon(CSIDL_DESKTOPDIRECTORY, path) ||
           LookForScrivoIcon(CSIDL_COMMON_DESKTOPDIRECTORY, path);
}

void CWindowsShell::DeleteScrivoShortcuts() {
    ::DeleteScrivoShortcuts();
}

bool CWindowsShell::RegistryMapIniFile() {
    return ::RegistryMapIniFile();
}

void CWindowsShell::DeleteUserSettings() {
    // Removes the key with its whole subtree, for the current user only.
    SHDeleteKeyA(HKEY_CURRENT_USER, SCRIVO_REGISTRY_KEY);
}
