// The run's language from the installed main product and the variants the medium carries.
#include "plan/RunLanguage.h"

#include "state/SetupState.h"

namespace {

int RunLanguage(const MediumContents& medium, const SurveyFindings& found) {
    const bool installed = found.rows[COMPONENT_SCRIVO].bInstalled;
    // On a normal medium, an installed product of unknown language falls through to the variants
    // carried; on the others LANGUAGE_NONE is returned here.
    if (installed && (found.nScrivoLanguage != LANGUAGE_NONE || !medium.IsNormalMode()))
        return found.nScrivoLanguage;
    if (medium.IsNormalMode()) {
        // The lowest language number carried wins, so the numbering of the languages is also their
        // order of preference.
        for (int language = 0; language < NUM_LANGUAGES; ++language) {
            if (medium.CarriesVariant(COMPONENT_SCRIVO, language))
                return language;
        }
        return LANGUAGE_FRENCH;
    }
    int carried = 0;
    int only = LANGUAGE_NONE;
    for (int language = 0; language < NUM_LANGUAGES; ++language) {
        if (medium.CarriesVariant(COMPONENT_SCRIVO, language)) {
            ++carried;
            only = language;
        }
    }
    // `only` holds the last variant found, so it counts only when it was the single one: two
    // variants give LANGUAGE_NONE.
    return carried == 1 ? only : LANGUAGE_NONE;
}

} // namespace

void ChooseRunLanguage(const MediumContents& medium, const SurveyFindings& found,
                       RunDecisions& decided) {
    decided.m_nLanguage = RunLanguage(medium, found);
}
