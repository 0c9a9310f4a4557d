// Registry helpers.
#include "common/Registry.h"

#include "framework/Handle.h"

bool DeleteRegistrySubKey(HKEY root, const char* keyPath, const char* subKeyName) {
    UniqueHKey key;
    if (RegOpenKeyExA(root, keyPath, 0, KEY_ALL_ACCESS, key.put()) != ERROR_SUCCESS)
        return false;
    return RegDeleteKeyA(key.get(), subKeyName) == ERROR_SUCCESS;
}
