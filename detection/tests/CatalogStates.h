// Small helpers that put a run's state into what a rule or a validation case needs, as the
// survey and the dialogs would have left it.
#pragma once

#include "catalog/CatalogTable.h"
#include "state/SetupState.h"

inline void MarkInstalled(CSetupState& state, int index, int major, int minor, int build) {
    FoundProduct& row = state.m_found.rows[index];
    row.bInstalled = true;
    row.nInstMajor = major;
    row.nInstMinor = minor;
    row.nInstBuild = build;
}

// Installed at the version this medium carries.
inline void MarkInstalledCurrent(CSetupState& state, int index) {
    const CatalogEntry& row = kCatalog[index];
    MarkInstalled(state, index, row.nMajor, row.nMinor, row.nBuild);
}

// Installed one build below the version this medium carries.
inline void MarkInstalledOlder(CSetupState& state, int index) {
    const CatalogEntry& row = kCatalog[index];
    MarkInstalled(state, index, row.nMajor, row.nMinor, row.nBuild - 1);
}

// Clears the default choice of every voice, as if the user had unchecked them all.
inline void SelectNoVoice(CSetupState& state) {
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        if (kCatalog[index].bIsVoice) {
            state.m_chosen.bSelected[index] = false;
        }
    }
}
