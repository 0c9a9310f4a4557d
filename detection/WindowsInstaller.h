// The launcher's only access to the Windows Installer: whether a product is installed, at which
// version and in which folder, and its removal. MSI.DLL is loaded from the system folder at each
// call and freed before the call returns.
#pragma once

#include <windows.h>

#include "framework/String.h"

// 1 when the product is installed with a readable "ProductVersion" (written to major, minor,
// build). With a component code and a path buffer, the buffer receives the install folder, or
// empty text when none was found; it is left untouched when the result is 0.
int FindExistingInstallations(const char* productCode, int& major, int& minor, int& build,
                              const char* componentCode, int nParentLevels, char* path,
                              int pathSize);

// The folder nLevels levels above the folder of a component's key path.
int FindParentDirectory(const char* path, int nLevels, CString& out);

// Removes the product; with bShowUI the Installer shows its basic UI owned by `owner`.
// Answers 1 on success; always returns after a pause of 3000 ms.
int UninstallProduct(HWND owner, const char* productCode, int bShowUI);
