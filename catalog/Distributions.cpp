// The distributions this project builds: what each medium carries, what it selects by default,
// and its modes.
#include "catalog/Distribution.h"

#include <initializer_list>

namespace {

// Every distribution selects the core, the Pro dictionaries and templates, the locale packs and
// the single voices by default. The products, the regional voice packs and the rows kept for
// detection are left to the dialogs or to nobody.
constexpr bool SelectedByDefault(int index) {
    return index == COMPONENT_ACAPELA_CORE ||
           (index >= COMPONENT_PRO_CA && index < NUMSCRIVO4_COMPONENTS);
}

constexpr Distribution MakeDistribution(const char* name, int productKind, int bUpgradeOnlyMode,
                                        int bAddVoicesMode, std::initializer_list<int> carriedRows,
                                        std::initializer_list<int> scrivoLanguages,
                                        std::initializer_list<int> vocoraLanguages) {
    Distribution distribution{};
    distribution.pszName = name;
    distribution.nProductKind = productKind;
    distribution.bUpgradeOnlyMode = bUpgradeOnlyMode;
    distribution.bAddVoicesMode = bAddVoicesMode;
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        distribution.bSelected[index] = SelectedByDefault(index) ? 1 : 0;
    }
    for (int index : carriedRows) {
        distribution.bAvailable[index] = 1;
    }
    for (int language : scrivoLanguages) {
        distribution.bScrivoVariantAvailable[language] = 1;
    }
    for (int language : vocoraLanguages) {
        distribution.bVocoraVariantAvailable[language] = 1;
    }
    return distribution;
}

// What every distribution must keep: one mode at most; the rows kept for detection (44 to 64)
// are never carried; a multi-language product is carried exactly when one of its variants is.
constexpr bool IsConsistent(const Distribution& distribution) {
    if (distribution.bUpgradeOnlyMode != 0 && distribution.bAddVoicesMode != 0) {
        return false;
    }
    for (int index = NUMSCRIVO4_COMPONENTS; index < NUM_COMPONENTS; ++index) {
        if (distribution.bAvailable[index] != 0) {
            return false;
        }
    }
    bool anyScrivoVariant = false;
    bool anyVocoraVariant = false;
    for (int language = 0; language < NUM_LANGUAGES; ++language) {
        anyScrivoVariant = anyScrivoVariant || distribution.bScrivoVariantAvailable[language] != 0;
        anyVocoraVariant = anyVocoraVariant || distribution.bVocoraVariantAvailable[language] != 0;
    }
    return anyScrivoVariant == (distribution.bAvailable[COMPONENT_SCRIVO] != 0) &&
           anyVocoraVariant == (distribution.bAvailable[COMPONENT_VOCORA] != 0);
}

// The distributions, one row each. The build reads the names from the rows (each row starts a
// line with MakeDistribution and its name) and makes setup-<name>.exe for every one.
constexpr Distribution kDistributionTable[] = {
    // Adds one French voice to an installed main product: the core, the European French locale
    // pack and the single voice "Antoine"; no product and no language variant. The run's language
    // comes from the installed main product.
    MakeDistribution("addvoices", 1, 0, 1, {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, 39}, {},
                     {}),

    // The French suite: the main product and the speech add-on in their French variants only (so
    // that the product dialog runs the setup in French), the core, the North American English
    // and European French locale packs, the North American English regional voice pack and the
    // voice "Antoine".
    MakeDistribution("normal", 1, 0, 0,
                     {COMPONENT_SCRIVO, COMPONENT_VOCORA, COMPONENT_ACAPELA_CORE,
                      COMPONENT_ACAPELA_NA, COMPONENT_LOCALE_EN_US, COMPONENT_LOCALE_FR_EU, 39},
                     {LANGUAGE_FRENCH}, {LANGUAGE_FRENCH}),

    // Brings what is installed up to this medium's versions, and installs nothing new: the
    // keyboard product, the French main product, the core and the voice "Antoine".
    MakeDistribution("upgradeonly", 1, 1, 0,
                     {COMPONENT_TAVLO, COMPONENT_SCRIVO, COMPONENT_ACAPELA_CORE, 39},
                     {LANGUAGE_FRENCH}, {}),

    // The keyboard product's medium: the keyboard product and the French main product, whose
    // setup then runs silently. The normal rules never install the keyboard row itself.
    MakeDistribution("tavlo", 0, 0, 0, {COMPONENT_TAVLO, COMPONENT_SCRIVO}, {LANGUAGE_FRENCH}, {}),

    // The German suite: the main product and the speech add-on in their German variants only,
    // the core, the North American English and German locale packs, the North American English
    // regional voice pack and the voice "Sarah". With no main product installed, the run is in
    // German and installs the German variants.
    MakeDistribution("german", 1, 0, 0,
                     {COMPONENT_SCRIVO, COMPONENT_VOCORA, COMPONENT_ACAPELA_CORE,
                      COMPONENT_ACAPELA_NA, COMPONENT_LOCALE_EN_US, COMPONENT_LOCALE_DE_EU, 41},
                     {LANGUAGE_GERMAN}, {LANGUAGE_GERMAN}),

    // The speech add-on's own medium, for a machine that may lack the main product: the French
    // add-on, the core and the voice "Antoine".
    MakeDistribution("addononly", 1, 0, 0, {COMPONENT_VOCORA, COMPONENT_ACAPELA_CORE, 39}, {},
                     {LANGUAGE_FRENCH}),
};

constexpr int kDistributionCount =
    static_cast<int>(sizeof kDistributionTable / sizeof kDistributionTable[0]);

constexpr bool SameName(const char* left, const char* right) {
    while (*left != '\0' && *left == *right) {
        ++left;
        ++right;
    }
    return *left == *right;
}

// A name the build can put in a program's file name and a compile definition.
constexpr bool IsPlainName(const char* name) {
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name) {
        if (*name < 'a' || *name > 'z')
            return false;
    }
    return true;
}

constexpr bool EveryRowIsConsistentAndNamedOnce() {
    for (int row = 0; row < kDistributionCount; ++row) {
        if (!IsConsistent(kDistributionTable[row]) || !IsPlainName(kDistributionTable[row].pszName))
            return false;
        for (int earlier = 0; earlier < row; ++earlier) {
            if (SameName(kDistributionTable[earlier].pszName, kDistributionTable[row].pszName))
                return false;
        }
    }
    return true;
}
static_assert(EveryRowIsConsistentAndNamedOnce(),
              "each distribution: one mode at most, no row kept for detection, a multi-language "
              "product exactly with a variant, a name of lower-case letters that no other has");

// The table's row of that name; -1, which no constant expression can index, when there is none.
constexpr int RowNamed(const char* name) {
    for (int row = 0; row < kDistributionCount; ++row) {
        if (SameName(kDistributionTable[row].pszName, name))
            return row;
    }
    return -1;
}

} // namespace

constexpr const Distribution& kAddVoicesDistribution = kDistributionTable[RowNamed("addvoices")];
constexpr const Distribution& kNormalDistribution = kDistributionTable[RowNamed("normal")];
constexpr const Distribution& kUpgradeOnlyDistribution =
    kDistributionTable[RowNamed("upgradeonly")];
constexpr const Distribution& kTavloDistribution = kDistributionTable[RowNamed("tavlo")];

DistributionList AllDistributions() {
    return {kDistributionTable, kDistributionTable + kDistributionCount};
}

const Distribution* FindDistribution(const char* name) {
    const int row = RowNamed(name);
    return row < 0 ? nullptr : &kDistributionTable[row];
}
