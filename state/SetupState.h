// CSetupState: a run's state as its rules read it, in parts by lifetime, each written by one
// layer (state/RunInputs.h): what the medium carries (construction, the probe of the medium),
// what the survey found (detection/), what the user chose (the choices of ui/) and the run's
// decisions (each by the rule that decides it). The catalog's constants are not copied in: they
// are catalog/CatalogTable.h's `kCatalog`. How far the run is belongs to the run itself
// (launcher/Run.h). Platform-free.
//
// Structs: RunDecisions, CSetupState.
#pragma once

#include "catalog/Catalog.h"
#include "catalog/Distribution.h"
#include "state/RunInputs.h"

// The run's decisions, each written by the rule that decides it.
struct RunDecisions {
    // The run's language, a LanguageId (plan/RunLanguage.h).
    int m_nLanguage = LANGUAGE_NONE;
    // The main product and the speech add-on are brought to the medium's version together; the
    // installed voices to the core's (ComputeMustUpgradeFlags, detection/InstallRules.h).
    bool m_bMustUpgrade = false;
    bool m_bMustUpgradeAcapela = false;
    // An earlier run removed the main product to upgrade it and never installed it again (its
    // upgrade marker is still there): this run installs it, whatever the medium's mode
    // (DecideUnfinishedUpgrade, detection/InstallRules.h).
    bool m_bResumeScrivoUpgrade = false;
};

class CSetupState {
  public:
    // The medium's contents and the choices' defaults from the distribution; nothing found,
    // nothing decided.
    explicit CSetupState(const Distribution& distribution);
    CSetupState(const CSetupState&) = delete;
    CSetupState& operator=(const CSetupState&) = delete;

    MediumContents m_medium;
    SurveyFindings m_found;
    ChoicesMade m_chosen;
    RunDecisions m_decided;
};
