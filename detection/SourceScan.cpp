// The scan of the medium's setup programs, row by row and language variant by variant.
#include "catalog/CatalogTable.h"
#include "common/Trace.h"
#include "detection/SourceCheck.h"
#include "state/RunInputs.h"

bool CheckSourcePathsWith(const MediumContents& medium, const SetupPresence& present,
                          const MissingSetupReport& report) {
    bool result = true;
    for (int i = 0; i < NUM_COMPONENTS && result; ++i) {
        const CatalogEntry& row = kCatalog[i];
        if (row.bMultiLanguageProduct) {
            for (int j = 0; j < NUM_LANGUAGES; ++j) {
                const LangStruct& variant = VariantsOf(i)[j];
                if (!medium.CarriesVariant(i, j) || present(i, j))
                    continue;
                result = false;
                TraceMessage("CheckSourcePaths() missing product (i) %d, LangStruct (j)%d, "
                             "bMultiLanguageProduct is TRUE\n",
                             i, j);
                report(i, j, variant.pszName);
            }
        } else if (medium.Carries(i) && !present(i, LANGUAGE_NONE)) {
            result = false;
            TraceMessage("CheckSourcePaths() missing product (i) %d,bMultiLanguageProduct is "
                         "FALSE\n",
                         i);
            report(i, LANGUAGE_NONE, row.pszName);
        }
    }
    return result;
}
