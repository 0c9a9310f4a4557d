// The removal of a catalog row's installed product, reported on the trace channel with the
// product's name, code and version and the Installer's answer.
#pragma once

#include <windows.h>

struct ComponentStruct;
class IRunUser;

// UninstallProduct for the row's product with the Installer's UI level `ui` (REMOVAL_UI_); 1 on
// success. `pError`, when given, receives the Installer's answer.
int UninstallRow(const ComponentStruct& row, int index, HWND owner, int ui, UINT* pError = nullptr);

// The Installer's UI during a removal the run asks for: the basic UI for the person at the
// screen, none when nobody is there.
int RemovalUiFor(const IRunUser& user);
