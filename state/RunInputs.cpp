// The medium's variants, and the choices' defaults.
#include "state/RunInputs.h"

#include "catalog/CatalogTable.h"

namespace {

// The distribution's carried variants (or their setup programs' presence) of the variant table
// that row `index` points to; null for a row without variants.
template <typename Flag>
const Flag* VariantsFor(int index, const Flag* scrivo, const Flag* vocora) {
    // Both callers pass their index on unchecked, so this test is what keeps the read of kCatalog
    // below within the table.
    if (index < 0 || index >= NUM_COMPONENTS)
        return nullptr;
    switch (kCatalog[index].variants) {
    case CatalogVariants::Scrivo:
        return scrivo;
    case CatalogVariants::Vocora:
        return vocora;
    case CatalogVariants::None:
        break;
    }
    return nullptr;
}

bool IsLanguage(int language) {
    return language >= 0 && language < NUM_LANGUAGES;
}

} // namespace

bool MediumContents::CarriesVariant(int index, int language) const {
    const int* carried = VariantsFor<int>(index, distribution.bScrivoVariantAvailable,
                                          distribution.bVocoraVariantAvailable);
    // The order matters: a row without variants gives null, and the language must be in range
    // before it indexes the array, so LANGUAGE_NONE yields false.
    return carried && IsLanguage(language) && carried[language] != 0;
}

bool MediumContents::VariantSetupPresent(int index, int language) const {
    const bool* present = VariantsFor<bool>(index, bScrivoVariantPresent, bVocoraVariantPresent);
    return present && IsLanguage(language) && present[language];
}

ChoicesMade::ChoicesMade(const Distribution& carried) {
    // Any nonzero default counts as selected; bTaken stays false, marking these as the medium's
    // defaults.
    for (int index = 0; index < NUM_COMPONENTS; ++index)
        bSelected[index] = carried.bSelected[index] != 0;
}

bool IsInstalledAtMediumVersion(const SurveyFindings& found, int index) {
    // As unsigned, a negative index becomes huge (-1 turns into 4294967295), so one comparison
    // rejects both ends.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(NUM_COMPONENTS))
        return false;
    const FoundProduct& row = found.rows[index];
    const CatalogEntry& medium = kCatalog[index];
    // All three parts must be equal: an installed 4.2.1 against a medium's 4.2.0 gives false, just
    // as an older version does.
    return row.bInstalled && row.nInstMajor == medium.nMajor && row.nInstMinor == medium.nMinor &&
           row.nInstBuild == medium.nBuild;
}
