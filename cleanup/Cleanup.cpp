// Clean-up mode: removes every installed product of the suite that the survey found, in catalog
// order, then the main product's settings of the current user.
#include "cleanup/Cleanup.h"

#include <windows.h>

#include <shlwapi.h>

#include "cleanup/CleanupRows.h"
#include "catalog/CatalogTable.h"
#include "detection/Removal.h"

int RemoveExistingInstallations(const SurveyFindings& found, int mode, const char* runFileStem,
                                CString& strError, int ui, unsigned* pError) {
    int rows[NUM_COMPONENTS];
    const int count = RowsToRemove(found, mode, rows);
    for (int i = 0; i < count; ++i) {
        if (!UninstallRow(found, rows[i], nullptr, ui, runFileStem, pError)) {
            strError.Format("Could not uninstall: %s", kCatalog[rows[i]].pszName);
            return 0;
        }
    }
    SHDeleteKeyA(HKEY_CURRENT_USER, SCRIVO_REGISTRY_KEY);
    return 1;
}
