// The parts of a run's state that its decisions are made from, each by its lifetime and written
// by one layer: what the medium carries, what the survey found on the machine and what the user
// chose. The catalog's constants are catalog/CatalogTable.h's; the run's decisions are
// state/SetupState.h's. Platform-free.
//
// Structs: MediumContents, FoundProduct, SurveyFindings, VoiceListItem, ChoicesMade.
#pragma once

#include <memory>

#include "catalog/Catalog.h"
#include "catalog/Distribution.h"
#include "framework/PtrArray.h"
#include "framework/String.h"

// What the medium carries: its distribution (the rows and language variants it carries, what it
// selects by default, its modes), its root, and which of its setup programs are there. Made from
// the distribution the program is built for; which setup programs are there is written by the
// probe of the medium (detection/SourceCheck.h).
struct MediumContents {
    explicit MediumContents(const Distribution& carried) : distribution(carried) {}

    Distribution distribution;
    // The launcher's folder, the medium's root, with its trailing backslash: every setup program
    // is found below it and every command line names it.
    CString strLauncherFolder;
    bool bRowSetupPresent[NUM_COMPONENTS] = {};
    bool bScrivoVariantPresent[NUM_LANGUAGES] = {};
    bool bVocoraVariantPresent[NUM_LANGUAGES] = {};

    // The package configuration's answers.
    bool IsTavloPackage() const { return distribution.nProductKind == 0; }
    bool IsUpgradeOnlyMode() const { return distribution.bUpgradeOnlyMode != 0; }
    bool IsAddVoicesMode() const { return distribution.bAddVoicesMode != 0; }
    // A medium that asks the user what to install.
    bool IsNormalMode() const { return !IsUpgradeOnlyMode() && !IsAddVoicesMode(); }
    // The medium carries row `index` (its bAvailable).
    bool Carries(int index) const { return distribution.bAvailable[index] != 0; }
    // The medium carries language variant `language` of row `index`: of the main product for rows
    // 1 and 44, of the speech add-on for rows 2 and 45; false for any other row and for a language
    // outside 0..4 (none chosen).
    bool CarriesVariant(int index, int language) const;
    // Whether the setup program of variant `language` of row `index` is there (see CarriesVariant).
    bool VariantSetupPresent(int index, int language) const;
};

// One row's product as the survey found it.
struct FoundProduct {
    // Installed with a readable version.
    bool bInstalled = false;
    // The installed version; meaningful only while bInstalled is set.
    int nInstMajor = 0;
    int nInstMinor = 0;
    int nInstBuild = 0;
    // The install folder, without a trailing backslash; empty when it was not found.
    CString strInstallDir;
    // The Installer's error when it could not say whether the product is installed (an answer
    // other than an unknown product, still there after the retries); 0 when it answered.
    // bInstalled is then false, but the product may well be there.
    unsigned nQueryError = 0;
};

// What the survey found on the machine: every row's product, the languages that the marker files
// of the main product and of the speech add-on name, and whether the old Babel engine is there.
// Written only by detection/: the survey, and the main product's row surveyed again after its
// setup.
struct SurveyFindings {
    FoundProduct rows[NUM_COMPONENTS];
    int nScrivoLanguage = LANGUAGE_NONE;
    int nVocoraLanguage = LANGUAGE_NONE;
    // The old Babel engine, which the core's first installation removes.
    bool bOldBabelInstalled = false;
};

// Row `index` is installed at exactly the medium's version: a repair reinstalls it in place.
// False outside the catalog.
bool IsInstalledAtMediumVersion(const SurveyFindings& found, int index);

// One voice offered in the voice checklist.
struct VoiceListItem {
    virtual ~VoiceListItem() = default;
    int nComponent = 0;
    bool bChecked = false;
    const char* pszName = nullptr; // points into the catalog
};

using VoiceList = COwnedPtrArray<VoiceListItem>;

// What the user chose: each row's selection, the medium's default until a choice overwrites it,
// and the voice list of the checklist. Written only by the choices (ui/Preferences.h and
// ui/Choices.h: the dialogs' answers and the command line's).
struct ChoicesMade {
    explicit ChoicesMade(const Distribution& carried);
    ChoicesMade(const ChoicesMade&) = delete;
    ChoicesMade& operator=(const ChoicesMade&) = delete;

    bool bSelected[NUM_COMPONENTS] = {};
    std::unique_ptr<VoiceList> m_pVoiceList;
    // The choices were taken (the dialogs answered, or the command line's answers checked and
    // taken): the selection holds them. Until then it holds the medium's defaults.
    bool bTaken = false;
};
