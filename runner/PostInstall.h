// Post-install actions: the Acapela speech-token clean-up before the core, the main product's
// desktop shortcut (looked for before its setup, removed after it in the keyboard product's
// distribution) and the keyboard product's settings mapping after its setup.
#pragma once

#include <windows.h>

#include "framework/String.h"

// Removes the speech-voice token enumerator "Acapela Multimedia Scrivo 3" left by the previous
// generation of the main product. Always answers 1; a missing key is no failure.
int DeleteAcapelaTokenEnum();

// 1 with the shortcut's path when "Scrivo 2 Fr.lnk" is in the desktop folder `folderId`
// (CSIDL_DESKTOPDIRECTORY or CSIDL_COMMON_DESKTOPDIRECTORY); 0 with an empty path otherwise.
int LookForScrivoIcon(int folderId, CString& path);

// Deletes the main product's shortcut from the user's and then the common desktop.
void DeleteScrivoShortcuts();

// Maps the sections of "Tavlo3.ini" to the current user's registry; 0 when the mapping key
// cannot be written.
int RegistryMapIniFile();
// One REG_SZ value of the mapping; 0, with a trace line, when it is not written.
int RegistryAddNewValue(HKEY key, const char* valueName, const char* value);
