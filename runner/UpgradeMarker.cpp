// The upgrade marker: present while a run upgrades an installed main product.
#include "runner/UpgradeMarker.h"

#include "catalog/Catalog.h"
#include "common/Registry.h"
#include "framework/Handle.h"
#include "framework/String.h"

namespace {
const char kUpgradeMarker[] = "UpgradeInstall";
} // namespace

bool SetUpgradeMarker() {
    UniqueHKey scrivo;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, SCRIVO_REGISTRY_KEY, 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, scrivo.put(),
                        nullptr) != ERROR_SUCCESS)
        return false;
    UniqueHKey marker;
    return RegCreateKeyExA(scrivo.get(), kUpgradeMarker, 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_READ | KEY_WRITE, nullptr, marker.put(), nullptr) == ERROR_SUCCESS;
}

// A missing parent key, a missing marker and a key that may not be read all answer false alike.
bool UpgradeMarkerExists() {
    UniqueHKey marker;
    CString path(SCRIVO_REGISTRY_KEY);
    path += "\\";
    path += kUpgradeMarker;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, marker.put()) == ERROR_SUCCESS;
}

bool DeleteUpgradeMarker() {
    return DeleteRegistrySubKey(HKEY_LOCAL_MACHINE, SCRIVO_REGISTRY_KEY, kUpgradeMarker);
}
