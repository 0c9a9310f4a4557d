// The removal of a catalog row's installed product, reported on the trace channel with the
// product's name, code and version and the Installer's answer.
#pragma once

#include <windows.h>

struct ComponentStruct;

// UninstallProduct for the row's product; 1 on success. `pError`, when given, receives the
// Installer's answer.
int UninstallRow(const ComponentStruct& row, int index, HWND owner, int bShowUI,
                 UINT* pError = nullptr);
