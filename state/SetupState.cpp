// Construction of a run's state from a distribution: the catalog rows and the configuration.
#include "state/SetupState.h"

#include "catalog/CatalogTable.h"
#include "common/Trace.h"

namespace {

std::array<LangStruct, NUM_LANGUAGES> CarriedVariants(const LangStruct (&variants)[NUM_LANGUAGES],
                                                      const int (&bAvailable)[NUM_LANGUAGES]) {
    std::array<LangStruct, NUM_LANGUAGES> carried{};
    for (int language = 0; language < NUM_LANGUAGES; ++language) {
        carried[language] = variants[language];
        carried[language].bAvailable = bAvailable[language];
    }
    return carried;
}

} // namespace

CSetupState::CSetupState(const Distribution& distribution)
    : m_nProductKind(distribution.nProductKind), m_bUpgradeOnlyMode(distribution.bUpgradeOnlyMode),
      m_bTavloPackage(distribution.nProductKind == 0 ? 1 : 0),
      m_bAddVoicesMode(distribution.bAddVoicesMode),
      m_ScrivoVariants(CarriedVariants(kScrivoVariants, distribution.bScrivoVariantAvailable)),
      m_VocoraVariants(CarriedVariants(kVocoraVariants, distribution.bVocoraVariantAvailable)),
      m_Components() {
    TraceMessage("NUM_COMPONENTS: %d, NUMSCRIVO4_COMPONENTS: %d, NUMSCRIVO3_COMPONENTS: %d\n",
                 NUM_COMPONENTS, NUMSCRIVO4_COMPONENTS, NUMSCRIVO3_COMPONENTS);
    // The survey fields (installed flag, folder, installed version) stay as value-initialised:
    // nothing installed, no folder.
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        const CatalogEntry& entry = kCatalog[index];
        ComponentStruct& row = m_Components[index];
        row.pszProductCode = entry.pszProductCode;
        row.nMajor = entry.nMajor;
        row.nMinor = entry.nMinor;
        row.nBuild = entry.nBuild;
        row.pszName = entry.pszName;
        row.pszComponentCode = entry.pszComponentCode;
        row.nParentLevels = entry.nParentLevels;
        row.pszSetupPath = entry.pszSetupPath;
        row.bUseOtherInstallDir = entry.bUseOtherInstallDir;
        row.nInstallDirComponent = entry.nInstallDirComponent;
        row.bAvailable = distribution.bAvailable[index];
        row.bSelected = distribution.bSelected[index];
        row.bMultiLanguageProduct = entry.bMultiLanguageProduct;
        row.bIsVoice = entry.bIsVoice;
        switch (entry.variants) {
        case CatalogVariants::Scrivo:
            row.pLangStructs = m_ScrivoVariants.data();
            break;
        case CatalogVariants::Vocora:
            row.pLangStructs = m_VocoraVariants.data();
            break;
        case CatalogVariants::None:
            row.pLangStructs = nullptr;
            break;
        }
        row.nLanguage = entry.nLanguage;
    }
}

CSetupState::~CSetupState() = default;
