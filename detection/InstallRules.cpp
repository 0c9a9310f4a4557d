// The install decision rules: whether this run installs a row, and which version of it the
// machine will have afterwards. Every answer is computed afresh from the current rows.
#include "detection/InstallRules.h"

#include <cstdint>

#include "catalog/CatalogTable.h"
#include "common/Trace.h"
#include "detection/CommandLine.h"
#include "state/SetupState.h"

namespace {

// Decides which rows a run installs, upgrades or repairs, from three inputs: what the medium
// carries, what the survey found and what was chosen. ComputeMustUpgradeFlags and
// DecideUnfinishedUpgrade first write their verdicts into RunDecisions; ShouldInstall then reads
// those flags, so they must be up to date before it is asked. GetVersionAfterInstall builds on
// ShouldInstall to tell the version a row ends up with. The version comparison in IsOlderVersion
// lies under all of these, and an index outside the catalog is answered with false.
bool IsCatalogIndex(int index) {
    return index >= 0 && index < NUM_COMPONENTS;
}

const char* TrueFalse(bool value) {
    return value ? "TRUE" : "FALSE";
}

// Fills the "%s installed" and "%s upgrade" slots of the trace lines: true reads "is installed",
// false "not installed".
const char* IsNot(bool value) {
    return value ? "is" : "not";
}

// The rows' names in the trace lines of the Pro dictionaries and templates, rows 13 to 22.
const char* const kProRowNames[] = {"COMPONENT_PRO_CA",   "COMPONENT_PRO_CA_TEMPLATES",
                                    "COMPONENT_PRO_US",   "COMPONENT_PRO_US_TEMPLATES",
                                    "COMPONENT_PRO_UK",   "COMPONENT_PRO_UK_TEMPLATES",
                                    "COMPONENT_PRO_CF",   "COMPONENT_PRO_CF_TEMPLATES",
                                    "COMPONENT_PRO_EUFR", "COMPONENT_PRO_EUFR_TEMPLATES"};
// The names are looked up by index - COMPONENT_PRO_CA, so a missing one would mean a read past the
// end. The check covers the number only; the order must follow the rows by hand.
static_assert(sizeof(kProRowNames) / sizeof(kProRowNames[0]) ==
                  COMPONENT_PRO_EUFR_TEMPLATES - COMPONENT_PRO_CA + 1,
              "one name per Pro row");

// The regional voice pack whose presence makes a locale pack unnecessary, for rows 23 to 29.
const int kLocaleRegionalPack[] = {
    COMPONENT_ACAPELA_NA, COMPONENT_ACAPELA_UK, COMPONENT_ACAPELA_AUS, COMPONENT_ACAPELA_CFR,
    COMPONENT_ACAPELA_FR, COMPONENT_ACAPELA_DE, COMPONENT_ACAPELA_SA};
// Looked up by index - COMPONENT_LOCALE_EN_US. As above, only the number is checked, not that each
// pack stands beside its own locale.
static_assert(sizeof(kLocaleRegionalPack) / sizeof(kLocaleRegionalPack[0]) ==
                  COMPONENT_LOCALE_ES_US - COMPONENT_LOCALE_EN_US + 1,
              "one regional pack per locale pack");

} // namespace

bool ShouldRepair(const MediumContents& medium, const SurveyFindings& found, int index) {
    // The range test must come first, since the other two use the index.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(NUM_COMPONENTS) ||
        !medium.Carries(index) || !found.rows[index].bInstalled)
        return false;
    // Rows that repeat an earlier row's product are that product's.
    for (int earlier = 0; earlier < index; ++earlier) {
        // The first carried and installed row with a product code speaks for it, so one product is
        // not repaired twice. The CString makes this a comparison of text, not of pointers.
        if (medium.Carries(earlier) && found.rows[earlier].bInstalled &&
            CString(kCatalog[earlier].pszProductCode) == kCatalog[index].pszProductCode)
            return false;
    }
    // A repair run also takes rows older than the medium; a row newer than the medium is left
    // alone.
    return IsInstalledAtMediumVersion(found, index) || NeedsUpgrade(found, index);
}

bool IsOlderVersion(int aMajor, int aMinor, int aBuild, int bMajor, int bMinor, int bBuild) {
    // Parts are compared as unsigned numbers, so a negative part counts as a very high one: -1
    // becomes 4294967295.
    const auto part = [](int value) { return static_cast<std::uint32_t>(value); };
    // The first part that differs decides: 4.0.96 is older than 4.1.0 because 0 < 1, and the
    // builds are not looked at. Equal versions are not older.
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
    // An absent row needs no upgrade, so callers must ask separately whether it is installed.
    return row.bInstalled && IsOlderVersion(row.nInstMajor, row.nInstMinor, row.nInstBuild,
                                            entry.nMajor, entry.nMinor, entry.nBuild);
}

namespace {

// An upgrade-only medium upgrades what is installed older than its version, and nothing else.
bool ShouldUpgradeOnly(const CSetupState& state, int index, bool installed) {
    const MediumContents& medium = state.m_medium;
    // A multi-language product is carried in the chosen language or not at all.
    const bool carried = kCatalog[index].bMultiLanguageProduct
                             ? medium.CarriesVariant(index, state.m_decided.m_nLanguage)
                             : medium.Carries(index);
    // The user's selection plays no part here, and an absent row is refused.
    return carried && installed && NeedsUpgrade(state.m_found, index);
}

bool ShouldInstallCore(const CSetupState& state, bool absentOrOlder) {
    const RunDecisions& decided = state.m_decided;
    // The core is not judged by its own selection: it follows the voices, through the flag or
    // through a voice picked in add-voices mode. Either way a core at the medium's version or
    // newer is left as it is.
    const bool shouldInstall =
        (decided.m_bMustUpgradeAcapela ||
         (state.m_medium.IsAddVoicesMode() && AnyVoiceSelected(state.m_chosen))) &&
        absentOrOlder;
    TraceMessage("ShouldInstall COMPONENT_ACAPELA_CORE: m_bMustUpgradeAcapela is %s\n",
                 TrueFalse(decided.m_bMustUpgradeAcapela));
    return shouldInstall;
}

// Rows 13 to 22, a dictionary and its templates by turns.
bool ShouldInstallProRow(const SurveyFindings& found, int index, bool installed,
                         bool absentOrOlder) {
    // An installed dictionary is never installed again, even when older.
    const bool dictionary = (index - COMPONENT_PRO_CA) % 2 == 0;
    // Even offsets from row 13 are dictionaries, odd ones templates: row 15 has offset 2, row 16
    // offset 3. Older templates are therefore replaced while an older dictionary stays. The
    // selection is not asked.
    const bool shouldInstall = dictionary ? !installed : absentOrOlder;
    TraceMessage("ShouldInstall %s, %s installed, %s upgrade, bShouldInstall:%s\n",
                 kProRowNames[index - COMPONENT_PRO_CA], IsNot(installed),
                 IsNot(NeedsUpgrade(found, index)), TrueFalse(shouldInstall));
    return shouldInstall;
}

// Rows 23 to 29.
bool ShouldInstallLocalePack(const CSetupState& state, int index, bool installed) {
    // The regional voice pack brings the locale data with it.
    const int regionalPack = kLocaleRegionalPack[index - COMPONENT_LOCALE_EN_US];
    // Only the en-US pack depends on a selected voice; the other packs are installed whenever they
    // and their regional voice pack are both absent.
    return (index != COMPONENT_LOCALE_EN_US || AnyVoiceSelected(state.m_chosen)) && !installed &&
           !state.m_found.rows[regionalPack].bInstalled;
}

} // namespace

bool ShouldInstall(const CSetupState& state, int index) {
    if (!IsCatalogIndex(index)) {
        return false;
    }
    const MediumContents& medium = state.m_medium;
    const SurveyFindings& found = state.m_found;
    const RunDecisions& decided = state.m_decided;
    const bool installed = found.rows[index].bInstalled;

    // Must come before the upgrade-only rule, which refuses an absent row and so would block the
    // resumed upgrade. The medium need not be asked here: DecideUnfinishedUpgrade sets the flag
    // only when CanStartSetup agrees.
    if (index == COMPONENT_SCRIVO && decided.m_bResumeScrivoUpgrade && !installed) {
        return true;
    }
    // Answers before the general Carries test because it has its own, which looks at the chosen
    // language for multi-language rows.
    if (medium.IsUpgradeOnlyMode()) {
        return ShouldUpgradeOnly(state, index, installed);
    }

    if (!medium.Carries(index)) {
        return false;
    }
    const bool selected = state.m_chosen.bSelected[index];
    // False for an installed row at the medium's version or newer, which keeps the rules that use
    // it from downgrading.
    const bool absentOrOlder = !installed || NeedsUpgrade(found, index);
    // An installed, older voice is also upgraded unselected when the core must be, so that both
    // reach the same version. The flag does not add absent voices.
    if (kCatalog[index].bIsVoice) {
        return (selected && absentOrOlder) ||
               (decided.m_bMustUpgradeAcapela && installed && NeedsUpgrade(found, index));
    }

    if (index == COMPONENT_SCRIVO) {
        // Here the flag is enough to install an absent main product, as the speech add-on needs
        // it.
        return (selected || decided.m_bMustUpgrade) && absentOrOlder;
    }
    if (index == COMPONENT_VOCORA) {
        // Unlike the main product, an absent add-on is installed only when selected; the flag
        // merely upgrades one that is already there.
        return (selected && absentOrOlder) ||
               (decided.m_bMustUpgrade && installed && NeedsUpgrade(found, index));
    }
    if (index == COMPONENT_ACAPELA_CORE) {
        return ShouldInstallCore(state, absentOrOlder);
    }
    if (index >= COMPONENT_PRO_CA && index <= COMPONENT_PRO_EUFR_TEMPLATES) {
        return ShouldInstallProRow(found, index, installed, absentOrOlder);
    }
    if (index >= COMPONENT_LOCALE_EN_US && index <= COMPONENT_LOCALE_ES_US) {
        return ShouldInstallLocalePack(state, index, installed);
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
    // Absent and staying absent is still a valid answer: the result is true, bPresent is 0 and the
    // three version numbers are left untouched, so read bPresent first.
    if (!row.bInstalled && !shouldInstall) {
        bPresent = 0;
        return true;
    }
    bPresent = 1;
    // The row ends at the medium's version when it is new or really upgraded. With 4.0.96
    // installed and 4.1.0 on the medium, the answer is 4.1.0 if ShouldInstall agrees, else 4.0.96.
    const bool packageVersion =
        !row.bInstalled || (shouldInstall && NeedsUpgrade(state.m_found, index));
    nMajor = packageVersion ? entry.nMajor : row.nInstMajor;
    nMinor = packageVersion ? entry.nMinor : row.nInstMinor;
    nBuild = packageVersion ? entry.nBuild : row.nInstBuild;
    return true;
}

void ComputeMustUpgradeFlags(const SurveyFindings& found, const ChoicesMade& chosen,
                             RunDecisions& decided) {
    // Both flags are cleared first because the code below only ever sets them; a verdict from
    // earlier choices would otherwise stick.
    decided.m_bMustUpgrade = false;
    decided.m_bMustUpgradeAcapela = false;

    // The main product and the speech add-on only work together at the same major.minor.
    const FoundProduct& scrivo = found.rows[COMPONENT_SCRIVO];
    const FoundProduct& vocora = found.rows[COMPONENT_VOCORA];
    // Builds are ignored: 4.0.96 and 4.0.12 work together, 4.0 and 4.1 do not. An installed add-on
    // without its main product also sets the flag.
    if (chosen.bSelected[COMPONENT_VOCORA] ||
        (vocora.bInstalled && (!scrivo.bInstalled || scrivo.nInstMajor != vocora.nInstMajor ||
                               scrivo.nInstMinor != vocora.nInstMinor))) {
        decided.m_bMustUpgrade = true;
    }

    // Voices only work with a core of their own major.minor.
    if (AnyVoiceSelected(chosen)) {
        // A selected voice settles it without a look at the installed versions; ShouldInstallCore
        // still leaves a core that is new enough alone.
        decided.m_bMustUpgradeAcapela = true;
        return;
    }
    bool anyVoiceInstalled = false;
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        anyVoiceInstalled =
            anyVoiceInstalled || (kCatalog[index].bIsVoice && found.rows[index].bInstalled);
    }
    // Without any voice, selected or installed, the core's version does not matter and the flag
    // stays false.
    if (!anyVoiceInstalled) {
        return;
    }
    const FoundProduct& core = found.rows[COMPONENT_ACAPELA_CORE];
    // Tested before the loop below, which compares against the core's version and needs an
    // installed one.
    if (!core.bInstalled) {
        decided.m_bMustUpgradeAcapela = true;
        return;
    }
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        const FoundProduct& row = found.rows[index];
        // One voice that differs in major or minor is enough, whether it is older or newer than
        // the core.
        if (kCatalog[index].bIsVoice && row.bInstalled &&
            (row.nInstMajor != core.nInstMajor || row.nInstMinor != core.nInstMinor)) {
            decided.m_bMustUpgradeAcapela = true;
            return;
        }
    }
}

void DecideUnfinishedUpgrade(const MediumContents& medium, const SurveyFindings& found,
                             bool bUpgradeMarker, RunDecisions& decided) {
    // Reads decided.m_nLanguage, so the language must be decided before this call. The flag is
    // written on each call, so a stale true cannot survive.
    decided.m_bResumeScrivoUpgrade = !found.rows[COMPONENT_SCRIVO].bInstalled && bUpgradeMarker &&
                                     CanStartSetup(medium, decided.m_nLanguage, COMPONENT_SCRIVO);
}

bool AnyVoiceSelected(const ChoicesMade& chosen) {
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        // A selection counts even when the voice is already installed or the medium does not carry
        // it.
        if (kCatalog[index].bIsVoice && chosen.bSelected[index]) {
            return true;
        }
    }
    return false;
}

bool ProDictionaryAvailable(const MediumContents& medium) {
    // Steps by two from row 13 to row 21 to visit the dictionaries and skip the templates between
    // them; a medium with templates alone gives false.
    for (int index = COMPONENT_PRO_CA; index <= COMPONENT_PRO_EUFR; index += 2) {
        if (medium.Carries(index)) {
            return true;
        }
    }
    return false;
}
