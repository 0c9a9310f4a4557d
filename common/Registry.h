// Registry helpers that several subsystems share.
#pragma once

#include <windows.h>

// Deletes the one key root\keyPath\subKeyName (not a tree): 1 when it was deleted, 0 when it was
// not there or could not be deleted. Traces nothing.
int DeleteRegistrySubKey(HKEY root, const char* keyPath, const char* subKeyName);
