// Registry helpers that several subsystems share.
#pragma once

#include <windows.h>

// Deletes the one key root\keyPath\subKeyName (not a tree): true when it was deleted, false when
// it was not there or could not be deleted. Traces nothing.
[[nodiscard]] bool DeleteRegistrySubKey(HKEY root, const char* keyPath, const char* subKeyName);
