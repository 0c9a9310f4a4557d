// The rows a clean-up removes: each installed product once, in catalog order.
#include "cleanup/CleanupRows.h"

#include "catalog/CatalogTable.h"
#include "framework/String.h"
#include "state/RunInputs.h"

namespace {

// Row `i` joins `rows` when it is installed and its product is not among them already.
void AddOnce(const SurveyFindings& found, int i, int (&rows)[NUM_COMPONENTS], int& count) {
    bool named = false;
    // Compares product codes, not row numbers: with the main product installed, rows 1 and 44 are
    // both marked, so row 1 is taken and row 44 then matches it and is dropped.
    for (int earlier = 0; earlier < count && !named; ++earlier)
        named = EqualsIgnoringAsciiCase(kCatalog[rows[earlier]].pszProductCode,
                                        kCatalog[i].pszProductCode);
    if (found.rows[i].bInstalled && !named)
        rows[count++] = i;
}

} // namespace

int RowsToRemove(const SurveyFindings& found, int mode, int (&rows)[NUM_COMPONENTS]) {
    // Any non-zero mode ends the loop at row 10, so the installed product of row 11 stays.
    const int examined = mode ? CLEAN3_ROWS : NUM_COMPONENTS;
    int count = 0;
    for (int i = 0; i < examined; ++i)
        AddOnce(found, i, rows, count);
    return count;
}

bool AddOnGoesWithMainProduct(const SurveyFindings& found, const NamedRemovals& named) {
    return named.bRow[COMPONENT_SCRIVO] && !named.bRow[COMPONENT_VOCORA] &&
           found.rows[COMPONENT_VOCORA].bInstalled;
}

int RowsNamedToRemove(const SurveyFindings& found, const NamedRemovals& named,
                      int (&rows)[NUM_COMPONENTS]) {
    int count = 0;
    // Naming either product is enough to try the add-on; AddOnce drops it when it is not
    // installed.
    if (named.bRow[COMPONENT_VOCORA] || named.bRow[COMPONENT_SCRIVO])
        AddOnce(found, COMPONENT_VOCORA, rows, count);
    for (int i = 0; i < NUM_COMPONENTS; ++i) {
        if (named.bRow[i] && i != COMPONENT_SCRIVO && i != COMPONENT_VOCORA)
            AddOnce(found, i, rows, count);
    }
    // Comes last because RemoveRows stops at the first refusal: if the add-on or a voice cannot be
    // removed, the main product is still there for it.
    if (named.bRow[COMPONENT_SCRIVO])
        AddOnce(found, COMPONENT_SCRIVO, rows, count);
    return count;
}
