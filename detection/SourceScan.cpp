// The scan of the medium's setup programs, row by row and language variant by variant.
#include "common/Trace.h"
#include "detection/SourceCheck.h"
#include "state/SetupState.h"

// Walks the catalog rows in order and asks `present` only about setups marked available. `result`
// ends the outer loop but not the inner one: if row 1 lacks two variants, both are reported and
// row 2 is never asked about. Presence and reporting come from the caller, so the scan itself
// touches no file.
bool CheckSourcePathsWith(const CSetupState& state, const SetupPresence& present,
                          const MissingSetupReport& report) {
    bool result = true;
    for (int i = 0; i < NUM_COMPONENTS && result; ++i) {
        const ComponentStruct& row = state.m_Components[i];
        // A multi-language row is judged by its variants alone; its own bAvailable is not read.
        if (row.bMultiLanguageProduct) {
            for (int j = 0; j < NUM_LANGUAGES; ++j) {
                const LangStruct& variant = row.pLangStructs[j];
                if (!variant.bAvailable || present(i, j))
                    continue;
                result = false;
                TraceMessage("CheckSourcePaths() missing product (i) %d, LangStruct (j)%d, "
                             "bMultiLanguageProduct is TRUE\n",
                             i, j);
                report(i, j, variant.pszName);
            }
        } else if (row.bAvailable && !present(i, LANGUAGE_NONE)) {
            result = false;
            TraceMessage("CheckSourcePaths() missing product (i) %d,bMultiLanguageProduct is "
                         "FALSE\n",
                         i);
            report(i, LANGUAGE_NONE, row.pszName);
        }
    }
    return result;
}
