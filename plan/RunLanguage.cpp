// The run's language from the installed main product and the variants the medium carries.
#include "plan/RunLanguage.h"

#include "state/SetupState.h"

namespace {

// Settles the language from the installed row first, then from the variant table, where a null
// table counts as carrying nothing.
bool Carried(const ComponentStruct& scrivo, int language) {
    return scrivo.pLangStructs && scrivo.pLangStructs[language].bAvailable;
}

} // namespace

int ChooseRunLanguage(const CSetupState& state) {
    const ComponentStruct& scrivo = state.m_Components[COMPONENT_SCRIVO];
    const bool normalMode = !state.IsUpgradeOnlyMode() && !state.IsAddVoicesMode();
    // Outside normal mode an installed product decides even with LANGUAGE_NONE; in normal mode
    // that falls through to the variants.
    if (scrivo.bInstalled && (scrivo.nLanguage != LANGUAGE_NONE || !normalMode))
        return scrivo.nLanguage;
    if (normalMode) {
        // Index order is the preference, so renumbering the languages changes the choice.
        for (int language = 0; language < NUM_LANGUAGES; ++language) {
            if (Carried(scrivo, language))
                return language;
        }
        return LANGUAGE_FRENCH;
    }
    int carried = 0;
    int only = LANGUAGE_NONE;
    for (int language = 0; language < NUM_LANGUAGES; ++language) {
        if (Carried(scrivo, language)) {
            ++carried;
            only = language;
        }
    }
    // With English and French carried the count is 2, so the last match kept in only is discarded.
    return carried == 1 ? only : LANGUAGE_NONE;
}
