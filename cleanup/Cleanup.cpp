// Clean-up mode: removes every installed product of the suite that the survey found, in catalog
// order, then the main product's settings of the current user.
#include "cleanup/Cleanup.h"

#include "catalog/CatalogTable.h"
#include "cleanup/CleanupRows.h"
#include "detection/Removal.h"
#include "state/Machine.h"

namespace {

// Removes `rows` in order, `mayRemove` asked before each; stops at the first refusal with the
// error text, or where `mayRemove` says no.
bool RemoveRows(const RunMachine& machine, const SurveyFindings& found, const int* rows, int count,
                const char* runFileStem, CString& strError, int ui, unsigned* pError,
                CFunctionRef<bool(int row)> mayRemove) {
    for (int i = 0; i < count; ++i) {
        if (!mayRemove(rows[i]))
            return false;
        if (!UninstallRow(machine, found, rows[i], ui, runFileStem, pError)) {
            strError.Format("Could not uninstall: %s", kCatalog[rows[i]].pszName);
            return false;
        }
    }
    return true;
}

} // namespace

bool RemoveExistingInstallations(const RunMachine& machine, const SurveyFindings& found, int mode,
                                 const char* runFileStem, CString& strError, int ui,
                                 unsigned* pError, CFunctionRef<bool(int row)> mayRemove) {
    int rows[NUM_COMPONENTS];
    const int count = RowsToRemove(found, mode, rows);
    if (!RemoveRows(machine, found, rows, count, runFileStem, strError, ui, pError, mayRemove))
        return false;
    machine.shell.DeleteUserSettings();
    return true;
}

bool RemoveNamedInstallations(const RunMachine& machine, const SurveyFindings& found,
                              const NamedRemovals& named, const char* runFileStem,
                              CString& strError, int ui, unsigned* pError,
                              CFunctionRef<bool(int row)> mayRemove) {
    int rows[NUM_COMPONENTS];
    const int count = RowsNamedToRemove(found, named, rows);
    return RemoveRows(machine, found, rows, count, runFileStem, strError, ui, pError, mayRemove);
}
