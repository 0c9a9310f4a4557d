// CSetupState: the data of a run (the catalog rows, the package configuration, the chosen
// language, the package cursor, the must-upgrade flags, the voice list), made from a
// distribution. Everything that reads or changes it is an operation of the subsystem it belongs
// to, declared in that subsystem's header and given the state: detection/ (rules, validation,
// survey), runner/ (command line, post-install actions), ui/ (language map, voice list,
// choices), cleanup/ and launcher/ (package search).
#pragma once

#include <array>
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

class CSetupState {
  public:
    // Fills the catalog and the package configuration from the distribution.
    explicit CSetupState(const Distribution& distribution);
    CSetupState(const CSetupState&) = delete;
    CSetupState& operator=(const CSetupState&) = delete;
    virtual ~CSetupState();

    // Package configuration answers.
    int IsTavloPackage() const { return m_nProductKind == 0 ? 1 : 0; }
    int IsUpgradeOnlyMode() const { return m_bUpgradeOnlyMode; }
    int IsAddVoicesMode() const { return m_bAddVoicesMode; }

    // Package configuration.
    int m_nProductKind;
    int m_bUpgradeOnlyMode;
    int m_bTavloPackage;
    int m_bAddVoicesMode;

    // Run state.
    int m_bScrivoIconPreviouslyExisted = 0;
    // Despite its name, the index the next package search starts from: the package found, then
    // that index + 1 once its setup has been started.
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
    // An earlier run removed the main product to upgrade it and never installed it again (its
    // upgrade marker is still there): this run installs it, whatever the medium's mode.
    int m_bResumeScrivoUpgrade = 0;
    // The folder and name that the run's files start with (common/RunLogName.h), beside its
    // log: the Installer's account of each removal is named after it. Empty: none are kept.
    CString m_strRunFileStem;
};
