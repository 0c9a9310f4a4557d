// CSetupState: everything a run knows (the catalog rows, the package configuration, the chosen
// language, the package cursor, the must-upgrade flags, the voice list) and the operations that
// only read and write that state.
//
// CMainFrame derives from it and adds the window. The operations are defined beside the
// subsystem they belong to: catalog/ (construction), detection/ (rules, validation, survey),
// runner/ (command line, post-install actions), ui/ (language map, voice list), cleanup/, and
// launcher/ (package search). Those whose files include no <windows.h> are built and tested
// natively as well.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "catalog/Catalog.h"
#include "catalog/Distribution.h"
#include "framework/PtrArray.h"
#include "framework/String.h"

// One voice offered in the voice checklist.
struct VoiceListItem {
    virtual ~VoiceListItem() = default;
    int nComponent = 0;
    int bChecked = 0;
    const char* pszName = nullptr; // points into the catalog
};

using VoiceList = COwnedPtrArray<VoiceListItem>;

// True when version a (major, minor, build) is older than b; parts compare as unsigned.
bool IsOlderVersion(int aMajor, int aMinor, int aBuild, int bMajor, int bMinor, int bBuild);

class CSetupState {
  public:
    // Fills the catalog and the package configuration from the distribution (catalog/).
    explicit CSetupState(const Distribution& distribution);
    CSetupState(const CSetupState&) = delete;
    CSetupState& operator=(const CSetupState&) = delete;
    virtual ~CSetupState();

    // Package configuration answers.
    int IsTavloPackage() const { return m_nProductKind == 0 ? 1 : 0; }
    int IsUpgradeOnlyMode() const { return m_bUpgradeOnlyMode; }
    int IsAddVoicesMode() const { return m_bAddVoicesMode; }

    // Install decision rules (detection/InstallRules.cpp).
    bool NeedsUpgrade(int index) const;
    bool ShouldInstall(int index) const;
    bool GetVersionAfterInstall(int index, int& bPresent, int& nMajor, int& nMinor,
                                int& nBuild) const;
    void ComputeMustUpgradeFlags();
    bool AnyVoiceSelected() const;
    bool ProDictionaryAvailable() const;

    // Pre-install validation of versions (detection/Validation.cpp); pMessageId may be null.
    bool ValidateVersions(unsigned* pMessageId) const;

    // Survey of the machine through the Windows Installer (detection/Survey.cpp, Win32).
    int SurveyInstallations();

    // Language map (ui/LanguageMap.cpp) and the launcher's box title (Win32).
    unsigned LocalizeId(unsigned nEnglishId) const;
    bool LoadMessageTitle(CString& strTitle) const;

    // Voice list (ui/VoiceList.cpp).
    bool AddTTSLanguagesToList();
    bool ApplyVoiceSelection();

    // Package search (launcher/PackageSearch.cpp).
    bool FindNextPackageToInstall(int start, int& next) const;

    // Clean-up mode (cleanup/, Win32): mode 0 for "/cleanall", else "/clean3".
    int RemoveExistingInstallations(int mode);

    // Package configuration.
    int m_nProductKind;
    int m_bUpgradeOnlyMode;
    int m_bTavloPackage;
    int m_bAddVoicesMode;

    // Run state.
    std::uint32_t m_dwStartTick = 0;
    int m_bScrivoIconPreviouslyExisted = 0;
    int m_nCurrentPackage = 0;
    int m_nLanguage = LANGUAGE_NONE;
    int m_bPostInstallScrivo = 0;
    int m_bPostInstallTavlo = 0;
    // This distribution's language variants of the main product (rows 1, 44) and of the speech
    // add-on (rows 2, 45); the rows point to them. Fixed at construction.
    const std::array<LangStruct, NUM_LANGUAGES> m_ScrivoVariants;
    const std::array<LangStruct, NUM_LANGUAGES> m_VocoraVariants;
    ComponentStruct m_Components[NUM_COMPONENTS];
    CString m_strError;
    std::unique_ptr<VoiceList> m_pVoiceList;
    int m_bMustUpgrade = 0;
    int m_bMustUpgradeAcapela = 0;
};
