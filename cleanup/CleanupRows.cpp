// The rows a clean-up removes: each installed product once, in catalog order.
#include "cleanup/CleanupRows.h"

#include "catalog/CatalogTable.h"
#include "framework/String.h"
#include "state/RunInputs.h"

int RowsToRemove(const SurveyFindings& found, int mode, int (&rows)[NUM_COMPONENTS]) {
    const int examined = mode ? CLEAN3_ROWS : NUM_COMPONENTS;
    int count = 0;
    for (int i = 0; i < examined; ++i) {
        bool named = false;
        for (int earlier = 0; earlier < count && !named; ++earlier)
            named = EqualsIgnoringAsciiCase(kCatalog[rows[earlier]].pszProductCode,
                                            kCatalog[i].pszProductCode);
        if (found.rows[i].bInstalled && !named)
            rows[count++] = i;
    }
    return count;
}
