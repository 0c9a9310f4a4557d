// The validation of versions before the first setup starts: the products that will be present
// afterwards must work together, and there must be something to install.
#include "detection/Validation.h"

#include "catalog/CatalogTable.h"
#include "common/MessageIds.h"
#include "common/Trace.h"
#include "detection/CommandLine.h"
#include "detection/InstallRules.h"
#include "state/SetupState.h"

namespace {

struct VersionAfterInstall {
    int bPresent = 0;
    int nMajor = 0;
    int nMinor = 0;
    int nBuild = 0;
};

bool Fail(unsigned* pMessageId, unsigned messageId) {
    if (pMessageId != nullptr) {
        *pMessageId = messageId;
    }
    return false;
}

bool VersionAfterInstallOf(const CSetupState& state, int index, VersionAfterInstall& after) {
    return GetVersionAfterInstall(state, index, after.bPresent, after.nMajor, after.nMinor,
                                  after.nBuild);
}

// The main product will be there, the speech add-on at its version and in the run's language,
// and the main product's upgrade can be started.
bool ValidateMainProducts(const CSetupState& state, unsigned* pMessageId) {
    VersionAfterInstall scrivo;
    if (!VersionAfterInstallOf(state, COMPONENT_SCRIVO, scrivo)) {
        return false;
    }
    if (!scrivo.bPresent) {
        return Fail(pMessageId, IDS_MAIN_PRODUCT_REQUIRED);
    }

    VersionAfterInstall vocora;
    if (!VersionAfterInstallOf(state, COMPONENT_VOCORA, vocora)) {
        return false;
    }
    if (vocora.bPresent && (vocora.nMajor != scrivo.nMajor || vocora.nMinor != scrivo.nMinor)) {
        return Fail(pMessageId, IDS_ADDON_VERSION_MISMATCH);
    }

    const int language = state.m_decided.m_nLanguage;
    if (ShouldInstall(state, COMPONENT_VOCORA) &&
        !state.m_medium.CarriesVariant(COMPONENT_VOCORA, language)) {
        return Fail(pMessageId, IDS_ADDON_LANGUAGE_MISMATCH);
    }

    // An installed main product that the run would upgrade but whose setup the medium does not
    // carry in its language (a German main product beside a French medium) would be skipped by
    // the package search: the run cannot do what was chosen, and says so before anything is
    // changed instead of reporting a success.
    if (state.m_found.rows[COMPONENT_SCRIVO].bInstalled && ShouldInstall(state, COMPONENT_SCRIVO) &&
        !CanStartSetup(state.m_medium, language, COMPONENT_SCRIVO)) {
        return Fail(pMessageId, IDS_INSTALL_PROBLEM);
    }
    return true;
}

// Every voice that will be there has the core that will be there, at its major.minor.
bool ValidateVoices(const CSetupState& state, unsigned* pMessageId) {
    VersionAfterInstall core;
    if (!VersionAfterInstallOf(state, COMPONENT_ACAPELA_CORE, core)) {
        return false;
    }
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        if (!kCatalog[index].bIsVoice) {
            continue;
        }
        VersionAfterInstall voice;
        if (!VersionAfterInstallOf(state, index, voice)) {
            return false;
        }
        if (!voice.bPresent) {
            continue;
        }
        if (!core.bPresent) {
            TraceMessage("Error: Acapela core is required but not scheduled for install\n");
            return Fail(pMessageId, IDS_INCOMPATIBLE_VOICES);
        }
        if (core.nMajor != voice.nMajor || core.nMinor != voice.nMinor) {
            TraceMessage("Error: Acapela Core %d.%d but Acapela Voice %d is %d.%d\n", core.nMajor,
                         core.nMinor, index, voice.nMajor, voice.nMinor);
            return Fail(pMessageId, IDS_INCOMPATIBLE_VOICES);
        }
    }
    return true;
}

} // namespace

bool ValidateVersions(const CSetupState& state, unsigned* pMessageId) {
    if (!ValidateMainProducts(state, pMessageId) || !ValidateVoices(state, pMessageId)) {
        return false;
    }
    // Every row is asked, so that each leaves its trace lines.
    bool anythingToInstall = false;
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        anythingToInstall = ShouldInstall(state, index) || anythingToInstall;
    }
    if (!anythingToInstall) {
        return Fail(pMessageId, IDS_ALREADY_INSTALLED);
    }
    return true;
}
