// Clean-up mode: removes every installed product of the suite that the survey found, in catalog
// order, then the main product's settings of the current user.
#include "cleanup/Cleanup.h"

#include "catalog/CatalogTable.h"
#include "cleanup/CleanupRows.h"
#include "detection/Removal.h"
#include "state/Machine.h"

int RemoveExistingInstallations(const RunMachine& machine, const SurveyFindings& found, int mode,
                                const char* runFileStem, CString& strError, int ui,
                                unsigned* pError, CFunctionRef<bool(int row)> mayRemove) {
    int rows[NUM_COMPONENTS];
    const int count = RowsToRemove(found, mode, rows);
    for (int i = 0; i < count; ++i) {
        if (!mayRemove(rows[i]))
            return 0;
        if (!UninstallRow(machine, found, rows[i], ui, runFileStem, pError)) {
            strError.Format("Could not uninstall: %s", kCatalog[rows[i]].pszName);
            return 0;
        }
    }
    machine.shell.DeleteUserSettings();
    return 1;
}
