// Clean-up mode: removes every installed product of the suite that the survey found, in catalog
// order, then the main product's settings of the current user.
#include <windows.h>

#include <shlwapi.h>

#include <vector>

#include "detection/WindowsInstaller.h"
#include "state/SetupState.h"
#include "cleanup/Cleanup.h"

namespace {

// "/clean3" examines the keyboard product, the main product, the speech add-on, the core and
// the regional voice packs of rows 4 to 10.
constexpr int CLEAN3_ROWS = 11;

bool WasRemoved(const std::vector<const char*>& removed, const char* productCode) {
    for (const char* code : removed) {
        if (lstrcmpiA(code, productCode) == 0)
            return true;
    }
    return false;
}

} // namespace

int RemoveExistingInstallations(CSetupState& state, int mode) {
    const int rows = mode ? CLEAN3_ROWS : NUM_COMPONENTS;
    // Several rows name the same product (the previous-generation rows repeat rows 1 to 11):
    // the survey marks them all installed, but the product is removed only once.
    std::vector<const char*> removed;
    for (int i = 0; i < rows; ++i) {
        const ComponentStruct& row = state.m_Components[i];
        if (!row.bInstalled || WasRemoved(removed, row.pszProductCode))
            continue;
        if (!UninstallProduct(nullptr, row.pszProductCode, 0)) {
            state.m_strError.Format("Could not uninstall: %s", row.pszName);
            return 0;
        }
        removed.push_back(row.pszProductCode);
    }
    SHDeleteKeyA(HKEY_CURRENT_USER, SCRIVO_REGISTRY_KEY);
    return 1;
}
