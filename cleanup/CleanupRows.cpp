// The rows a clean-up removes: each installed product once, in catalog order.
#include "cleanup/CleanupRows.h"

#include "framework/String.h"
#include "state/SetupState.h"

int RowsToRemove(const CSetupState& state, int mode, int (&rows)[NUM_COMPONENTS]) {
    const int examined = mode ? CLEAN3_ROWS : NUM_COMPONENTS;
    int count = 0;
    for (int i = 0; i < examined; ++i) {
        const ComponentStruct& row = state.m_Components[i];
        bool named = false;
        // Compares with the rows already chosen, not with all earlier ones: if row 44 is marked
        // installed but row 1 is not, row 44 is still removed.
        for (int earlier = 0; earlier < count && !named; ++earlier)
            named = EqualsIgnoringAsciiCase(state.m_Components[rows[earlier]].pszProductCode,
                                            row.pszProductCode);
        // At most one entry per examined row, so `rows` cannot overflow.
        if (row.bInstalled && !named)
            rows[count++] = i;
    }
    return count;
}
