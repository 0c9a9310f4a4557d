// The install decision rules: whether this run installs a row, and which version of it the
// machine will have afterwards. Every answer is computed afresh from the current rows.
#include "detection/InstallRules.h"

#include <cstdint>

#include "catalog/CatalogTable.h"
#include "common/Trace.h"
#include "detection/CommandLine.h"
#include "state/SetupState.h"

namespace {

bool IsCatalogIndex(int index) {
    return index >= 0 && index < NUM_COMPONENTS;
}

const char* TrueFalse(bool value) {
    return value ? "TRUE" : "FALSE";
}

const char* IsNot(bool value) {
    return value ? "is" : "not";
}

// The rows' names in the trace lines of the Pro dictionaries and templates, rows 13 to 22.
const char* const kProRowNames[] = {"COMPONENT_PRO_CA",   "COMPONENT_PRO_CA_TEMPLATES",
                                    "COMPONENT_PRO_US",   "COMPONENT_PRO_US_TEMPLATES",
                                    "COMPONENT_PRO_UK",   "COMPONENT_PRO_UK_TEMPLATES",
                                    "COMPONENT_PRO_CF",   "COMPONENT_PRO_CF_TEMPLATES",
                                    "COMPONENT_PRO_EUFR", "COMPONENT_PRO_EUFR_TEMPLATES"};
static_assert(sizeof(kProRowNames) / sizeof(kProRowNames[0]) ==
                  COMPONENT_PRO_EUFR_TEMPLATES - COMPONENT_PRO_CA + 1,
              "one name per Pro row");

// The regional voice pack whose presence makes a locale pack unnecessary, for rows 23 to 29.
const int kLocaleRegionalPack[] = {
    COMPONENT_ACAPELA_NA, COMPONENT_ACAPELA_UK, COMPONENT_ACAPELA_AUS, COMPONENT_ACAPELA_CFR,
    COMPONENT_ACAPELA_FR, COMPONENT_ACAPELA_DE, COMPONENT_ACAPELA_SA};
static_assert(sizeof(kLocaleRegionalPack) / sizeof(kLocaleRegionalPack[0]) ==
                  COMPONENT_LOCALE_ES_US - COMPONENT_LOCALE_EN_US + 1,
              "one regional pack per locale pack");

} // namespace

bool IsOlderVersion(int aMajor, int aMinor, int aBuild, int bMajor, int bMinor, int bBuild) {
    const auto part = [](int value) { return static_cast<std::uint32_t>(value); };
    if (part(aMajor) != part(bMajor)) {
        return part(aMajor) < part(bMajor);
    }
    if (part(aMinor) != part(bMinor)) {
        return part(aMinor) < part(bMinor);
    }
    return part(aBuild) < part(bBuild);
}

bool NeedsUpgrade(const SurveyFindings& found, int index) {
    if (!IsCatalogIndex(index)) {
        return false;
    }
    const CatalogEntry& entry = kCatalog[index];
    const FoundProduct& row = found.rows[index];
    return row.bInstalled && IsOlderVersion(row.nInstMajor, row.nInstMinor, row.nInstBuild,
                                            entry.nMajor, entry.nMinor, entry.nBuild);
}

bool ShouldInstall(const CSetupState& state, int index) {
    if (!IsCatalogIndex(index)) {
        return false;
    }
    const CatalogEntry& entry = kCatalog[index];
    const MediumContents& medium = state.m_medium;
    const SurveyFindings& found = state.m_found;
    const RunDecisions& decided = state.m_decided;
    const bool installed = found.rows[index].bInstalled != 0;

    if (index == COMPONENT_SCRIVO && decided.m_bResumeScrivoUpgrade && !installed) {
        return true;
    }
    if (medium.IsUpgradeOnlyMode()) {
        // A multi-language product is carried in the chosen language or not at all.
        const bool carried = entry.bMultiLanguageProduct
                                 ? medium.CarriesVariant(index, decided.m_nLanguage)
                                 : medium.Carries(index);
        return carried && installed && NeedsUpgrade(found, index);
    }

    if (!medium.Carries(index)) {
        return false;
    }
    const bool selected = state.m_chosen.bSelected[index] != 0;
    const bool absentOrOlder = !installed || NeedsUpgrade(found, index);
    if (entry.bIsVoice) {
        return (selected && absentOrOlder) ||
               (decided.m_bMustUpgradeAcapela && installed && NeedsUpgrade(found, index));
    }

    if (index == COMPONENT_SCRIVO) {
        return (selected || decided.m_bMustUpgrade) && absentOrOlder;
    }
    if (index == COMPONENT_VOCORA) {
        return (selected && absentOrOlder) ||
               (decided.m_bMustUpgrade && installed && NeedsUpgrade(found, index));
    }
    if (index == COMPONENT_ACAPELA_CORE) {
        const bool shouldInstall =
            (decided.m_bMustUpgradeAcapela ||
             (medium.IsAddVoicesMode() && AnyVoiceSelected(state.m_chosen))) &&
            absentOrOlder;
        TraceMessage("ShouldInstall COMPONENT_ACAPELA_CORE: m_bMustUpgradeAcapela is %s\n",
                     TrueFalse(decided.m_bMustUpgradeAcapela));
        return shouldInstall;
    }
    if (index >= COMPONENT_PRO_CA && index <= COMPONENT_PRO_EUFR_TEMPLATES) {
        // An installed dictionary is never installed again, even when older.
        const bool dictionary = (index - COMPONENT_PRO_CA) % 2 == 0;
        const bool shouldInstall = dictionary ? !installed : absentOrOlder;
        TraceMessage("ShouldInstall %s, %s installed, %s upgrade, bShouldInstall:%s\n",
                     kProRowNames[index - COMPONENT_PRO_CA], IsNot(installed),
                     IsNot(NeedsUpgrade(found, index)), TrueFalse(shouldInstall));
        return shouldInstall;
    }
    if (index >= COMPONENT_LOCALE_EN_US && index <= COMPONENT_LOCALE_ES_US) {
        // The regional voice pack brings the locale data with it.
        const int regionalPack = kLocaleRegionalPack[index - COMPONENT_LOCALE_EN_US];
        return (index != COMPONENT_LOCALE_EN_US || AnyVoiceSelected(state.m_chosen)) &&
               !installed && !found.rows[regionalPack].bInstalled;
    }
    // The keyboard product and the rows kept for detection are never installed here.
    return false;
}

bool GetVersionAfterInstall(const CSetupState& state, int index, int& bPresent, int& nMajor,
                            int& nMinor, int& nBuild) {
    if (!IsCatalogIndex(index)) {
        return false;
    }
    const CatalogEntry& entry = kCatalog[index];
    const FoundProduct& row = state.m_found.rows[index];
    const bool shouldInstall = ShouldInstall(state, index);
    if (!row.bInstalled && !shouldInstall) {
        bPresent = 0;
        return true;
    }
    bPresent = 1;
    const bool packageVersion =
        !row.bInstalled || (shouldInstall && NeedsUpgrade(state.m_found, index));
    nMajor = packageVersion ? entry.nMajor : row.nInstMajor;
    nMinor = packageVersion ? entry.nMinor : row.nInstMinor;
    nBuild = packageVersion ? entry.nBuild : row.nInstBuild;
    return true;
}

void ComputeMustUpgradeFlags(const SurveyFindings& found, const ChoicesMade& chosen,
                             RunDecisions& decided) {
    decided.m_bMustUpgrade = 0;
    decided.m_bMustUpgradeAcapela = 0;

    // The main product and the speech add-on only work together at the same major.minor.
    const FoundProduct& scrivo = found.rows[COMPONENT_SCRIVO];
    const FoundProduct& vocora = found.rows[COMPONENT_VOCORA];
    if (chosen.bSelected[COMPONENT_VOCORA] ||
        (vocora.bInstalled && (!scrivo.bInstalled || scrivo.nInstMajor != vocora.nInstMajor ||
                               scrivo.nInstMinor != vocora.nInstMinor))) {
        decided.m_bMustUpgrade = 1;
    }

    // Voices only work with a core of their own major.minor.
    if (AnyVoiceSelected(chosen)) {
        decided.m_bMustUpgradeAcapela = 1;
        return;
    }
    bool anyVoiceInstalled = false;
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        anyVoiceInstalled =
            anyVoiceInstalled || (kCatalog[index].bIsVoice && found.rows[index].bInstalled);
    }
    if (!anyVoiceInstalled) {
        return;
    }
    const FoundProduct& core = found.rows[COMPONENT_ACAPELA_CORE];
    if (!core.bInstalled) {
        decided.m_bMustUpgradeAcapela = 1;
        return;
    }
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        const FoundProduct& row = found.rows[index];
        if (kCatalog[index].bIsVoice && row.bInstalled &&
            (row.nInstMajor != core.nInstMajor || row.nInstMinor != core.nInstMinor)) {
            decided.m_bMustUpgradeAcapela = 1;
            return;
        }
    }
}

void DecideUnfinishedUpgrade(const MediumContents& medium, const SurveyFindings& found,
                             bool bUpgradeMarker, RunDecisions& decided) {
    decided.m_bResumeScrivoUpgrade =
        !found.rows[COMPONENT_SCRIVO].bInstalled && bUpgradeMarker &&
                CanStartSetup(medium, decided.m_nLanguage, COMPONENT_SCRIVO)
            ? 1
            : 0;
}

bool AnyVoiceSelected(const ChoicesMade& chosen) {
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        if (kCatalog[index].bIsVoice && chosen.bSelected[index]) {
            return true;
        }
    }
    return false;
}

bool ProDictionaryAvailable(const MediumContents& medium) {
    for (int index = COMPONENT_PRO_CA; index <= COMPONENT_PRO_EUFR; index += 2) {
        if (medium.Carries(index)) {
            return true;
        }
    }
    return false;
}
