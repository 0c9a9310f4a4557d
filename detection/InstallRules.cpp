// The install decision rules: whether this run installs a row, and which version of it the
// machine will have afterwards. Every answer is computed afresh from the current rows.
#include "detection/InstallRules.h"

#include <cstdint>

#include "common/Trace.h"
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

// A variant's availability; a language outside 0..4 (none chosen) has no variant.
bool VariantAvailable(const ComponentStruct& row, int language) {
    return row.pLangStructs != nullptr && language >= 0 && language < NUM_LANGUAGES &&
           row.pLangStructs[language].bAvailable != 0;
}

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

bool NeedsUpgrade(const CSetupState& state, int index) {
    if (!IsCatalogIndex(index)) {
        return false;
    }
    const ComponentStruct& row = state.m_Components[index];
    return row.bInstalled && IsOlderVersion(row.nInstMajor, row.nInstMinor, row.nInstBuild,
                                            row.nMajor, row.nMinor, row.nBuild);
}

bool ShouldInstall(const CSetupState& state, int index) {
    if (!IsCatalogIndex(index)) {
        return false;
    }
    const ComponentStruct& row = state.m_Components[index];

    if (index == COMPONENT_SCRIVO && state.m_bResumeScrivoUpgrade && !row.bInstalled) {
        return true;
    }
    if (state.IsUpgradeOnlyMode()) {
        // A multi-language product is carried in the chosen language or not at all.
        const bool carried = row.bMultiLanguageProduct ? VariantAvailable(row, state.m_nLanguage)
                                                       : row.bAvailable != 0;
        return carried && row.bInstalled && NeedsUpgrade(state, index);
    }

    if (!row.bAvailable) {
        return false;
    }
    const bool installed = row.bInstalled != 0;
    const bool absentOrOlder = !installed || NeedsUpgrade(state, index);
    if (row.bIsVoice) {
        return (row.bSelected && absentOrOlder) ||
               (state.m_bMustUpgradeAcapela && installed && NeedsUpgrade(state, index));
    }

    if (index == COMPONENT_SCRIVO) {
        return (row.bSelected || state.m_bMustUpgrade) && absentOrOlder;
    }
    if (index == COMPONENT_VOCORA) {
        return (row.bSelected && absentOrOlder) ||
               (state.m_bMustUpgrade && installed && NeedsUpgrade(state, index));
    }
    if (index == COMPONENT_ACAPELA_CORE) {
        const bool shouldInstall =
            (state.m_bMustUpgradeAcapela || (state.IsAddVoicesMode() && AnyVoiceSelected(state))) &&
            absentOrOlder;
        TraceMessage("ShouldInstall COMPONENT_ACAPELA_CORE: m_bMustUpgradeAcapela is %s\n",
                     TrueFalse(state.m_bMustUpgradeAcapela));
        return shouldInstall;
    }
    if (index >= COMPONENT_PRO_CA && index <= COMPONENT_PRO_EUFR_TEMPLATES) {
        // An installed dictionary is never installed again, even when older.
        const bool dictionary = (index - COMPONENT_PRO_CA) % 2 == 0;
        const bool shouldInstall = dictionary ? !installed : absentOrOlder;
        TraceMessage("ShouldInstall %s, %s installed, %s upgrade, bShouldInstall:%s\n",
                     kProRowNames[index - COMPONENT_PRO_CA], IsNot(installed),
                     IsNot(NeedsUpgrade(state, index)), TrueFalse(shouldInstall));
        return shouldInstall;
    }
    if (index >= COMPONENT_LOCALE_EN_US && index <= COMPONENT_LOCALE_ES_US) {
        // The regional voice pack brings the locale data with it.
        const int regionalPack = kLocaleRegionalPack[index - COMPONENT_LOCALE_EN_US];
        return (index != COMPONENT_LOCALE_EN_US || AnyVoiceSelected(state)) && !installed &&
               !state.m_Components[regionalPack].bInstalled;
    }
    // The keyboard product and the rows kept for detection are never installed here.
    return false;
}

bool GetVersionAfterInstall(const CSetupState& state, int index, int& bPresent, int& nMajor,
                            int& nMinor, int& nBuild) {
    if (!IsCatalogIndex(index)) {
        return false;
    }
    const ComponentStruct& row = state.m_Components[index];
    const bool shouldInstall = ShouldInstall(state, index);
    if (!row.bInstalled && !shouldInstall) {
        bPresent = 0;
        return true;
    }
    bPresent = 1;
    const bool packageVersion = !row.bInstalled || (shouldInstall && NeedsUpgrade(state, index));
    nMajor = packageVersion ? row.nMajor : row.nInstMajor;
    nMinor = packageVersion ? row.nMinor : row.nInstMinor;
    nBuild = packageVersion ? row.nBuild : row.nInstBuild;
    return true;
}

void ComputeMustUpgradeFlags(CSetupState& state) {
    state.m_bMustUpgrade = 0;
    state.m_bMustUpgradeAcapela = 0;

    // The main product and the speech add-on only work together at the same major.minor.
    const ComponentStruct& scrivo = state.m_Components[COMPONENT_SCRIVO];
    const ComponentStruct& vocora = state.m_Components[COMPONENT_VOCORA];
    if (vocora.bSelected ||
        (vocora.bInstalled && (!scrivo.bInstalled || scrivo.nInstMajor != vocora.nInstMajor ||
                               scrivo.nInstMinor != vocora.nInstMinor))) {
        state.m_bMustUpgrade = 1;
    }

    // Voices only work with a core of their own major.minor.
    if (AnyVoiceSelected(state)) {
        state.m_bMustUpgradeAcapela = 1;
        return;
    }
    bool anyVoiceInstalled = false;
    for (const ComponentStruct& row : state.m_Components) {
        anyVoiceInstalled = anyVoiceInstalled || (row.bIsVoice && row.bInstalled);
    }
    if (!anyVoiceInstalled) {
        return;
    }
    const ComponentStruct& core = state.m_Components[COMPONENT_ACAPELA_CORE];
    if (!core.bInstalled) {
        state.m_bMustUpgradeAcapela = 1;
        return;
    }
    for (const ComponentStruct& row : state.m_Components) {
        if (row.bIsVoice && row.bInstalled &&
            (row.nInstMajor != core.nInstMajor || row.nInstMinor != core.nInstMinor)) {
            state.m_bMustUpgradeAcapela = 1;
            return;
        }
    }
}

bool AnyVoiceSelected(const CSetupState& state) {
    for (const ComponentStruct& row : state.m_Components) {
        if (row.bIsVoice && row.bSelected) {
            return true;
        }
    }
    return false;
}

bool ProDictionaryAvailable(const CSetupState& state) {
    for (int index = COMPONENT_PRO_CA; index <= COMPONENT_PRO_EUFR; index += 2) {
        if (state.m_Components[index].bAvailable) {
            return true;
        }
    }
    return false;
}
