// The rows a clean-up removes: each installed product once, in catalog order.
#include "cleanup/CleanupRows.h"

#include <cctype>

#include "state/SetupState.h"

namespace {

// Product codes are braced GUIDs: letters compare without regard to case.
bool SameProduct(const char* left, const char* right) {
    for (; *left && *right; ++left, ++right) {
        if (std::toupper(static_cast<unsigned char>(*left)) !=
            std::toupper(static_cast<unsigned char>(*right)))
            return false;
    }
    return *left == *right;
}

} // namespace

int RowsToRemove(const CSetupState& state, int mode, int (&rows)[NUM_COMPONENTS]) {
    const int examined = mode ? CLEAN3_ROWS : NUM_COMPONENTS;
    int count = 0;
    for (int i = 0; i < examined; ++i) {
        const ComponentStruct& row = state.m_Components[i];
        bool named = false;
        for (int earlier = 0; earlier < count && !named; ++earlier)
            named =
                SameProduct(state.m_Components[rows[earlier]].pszProductCode, row.pszProductCode);
        if (row.bInstalled && !named)
            rows[count++] = i;
    }
    return count;
}
