// Clean-up mode: removes every installed product of the suite that the survey found, in catalog
// order, then the main product's settings of the current user.
#include "cleanup/Cleanup.h"

#include <windows.h>

#include <shlwapi.h>

#include "detection/Removal.h"
#include "state/SetupState.h"

namespace {

// "/clean3" examines the keyboard product, the main product, the speech add-on, the core and
// the regional voice packs of rows 4 to 10.
constexpr int CLEAN3_ROWS = 11;

bool WasRemoved(const char* const* removed, int count, const char* productCode) {
    for (int i = 0; i < count; ++i) {
        if (lstrcmpiA(removed[i], productCode) == 0)
            return true;
    }
    return false;
}

} // namespace

int RemoveExistingInstallations(CSetupState& state, int mode, int ui, unsigned* pError) {
    const int rows = mode ? CLEAN3_ROWS : NUM_COMPONENTS;
    // Several rows name the same product (the previous-generation rows repeat rows 1 to 11):
    // the survey marks them all installed, but the product is removed only once.
    const char* removed[NUM_COMPONENTS];
    int removedCount = 0;
    for (int i = 0; i < rows; ++i) {
        const ComponentStruct& row = state.m_Components[i];
        if (!row.bInstalled || WasRemoved(removed, removedCount, row.pszProductCode))
            continue;
        if (!UninstallRow(row, i, nullptr, ui, state.m_strRunFileStem, pError)) {
            state.m_strError.Format("Could not uninstall: %s", row.pszName);
            return 0;
        }
        removed[removedCount++] = row.pszProductCode;
    }
    SHDeleteKeyA(HKEY_CURRENT_USER, SCRIVO_REGISTRY_KEY);
    return 1;
}
