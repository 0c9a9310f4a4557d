// The voice list of the voice checklist: filled from the catalog and the medium, applied back to
// the choices. Platform-free.
#pragma once

#include "state/RunInputs.h"

// Lists the voices the medium carries into the choices' voice list: those of the run's language
// `nLanguage` first, checked, then the others, unchecked. False without a list, or when memory ran
// out.
[[nodiscard]] bool AddTTSLanguagesToList(const MediumContents& medium, int nLanguage,
                                         ChoicesMade& chosen);
// Each listed voice's check into the selection; false when no list was made.
bool ApplyVoiceSelection(ChoicesMade& chosen);
