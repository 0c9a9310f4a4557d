// Clean-up mode: removes every installed product of the suite that the survey found, in catalog
// order, then the main product's settings of the current user.
#include "cleanup/Cleanup.h"

#include <windows.h>

#include <shlwapi.h>

#include "cleanup/CleanupRows.h"
#include "detection/Removal.h"
#include "state/SetupState.h"

int RemoveExistingInstallations(CSetupState& state, int mode, int ui, unsigned* pError) {
    int rows[NUM_COMPONENTS];
    const int count = RowsToRemove(state, mode, rows);
    for (int i = 0; i < count; ++i) {
        const ComponentStruct& row = state.m_Components[rows[i]];
        if (!UninstallRow(row, rows[i], nullptr, ui, state.m_strRunFileStem, pError)) {
            state.m_strError.Format("Could not uninstall: %s", row.pszName);
            return 0;
        }
    }
    SHDeleteKeyA(HKEY_CURRENT_USER, SCRIVO_REGISTRY_KEY);
    return 1;
}
