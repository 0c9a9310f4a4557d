// Post-install actions: the Acapela speech-token clean-up before the core, the main product's
// desktop shortcut (looked for before its setup, removed after it in the keyboard product's
// distribution) and the keyboard product's settings mapping after its setup.
#pragma once

#include <windows.h>

#include "framework/String.h"

// Removes the speech-voice token enumerator "Acapela Multimedia Scrivo 3" left by the previous
// generation of the main product. Always answers true; a missing key is no failure.
bool DeleteAcapelaTokenEnum();

// True with the shortcut's path when "Scrivo 2 Fr.lnk" is in the desktop folder `folderId`
// (CSIDL_DESKTOPDIRECTORY or CSIDL_COMMON_DESKTOPDIRECTORY); false with an empty path otherwise.
[[nodiscard]] bool LookForScrivoIcon(int folderId, CString& path);

// Deletes the main product's shortcut from the user's and then the common desktop.
void DeleteScrivoShortcuts();

// Maps the sections of "Tavlo3.ini" to the current user's registry; false, with a trace line,
// when the mapping key cannot be written.
[[nodiscard]] bool RegistryMapIniFile();
// One REG_SZ value of the mapping; false, with a trace line, when it is not written.
[[nodiscard]] bool RegistryAddNewValue(HKEY key, const char* valueName, const char* value);
