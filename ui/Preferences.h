// The user's choices of a normal distribution: the product dialog, the voice list and the voice
// checklist.
#pragma once

#include "framework/String.h"
#include "state/RunChoices.h"

class CSetupState;
class IRunUser;

// Asks the user through the product dialog and the voice checklist, in the run's language, which
// the run has chosen before (plan/RunLanguage.h). The add-on is offered in a language other than
// English only on Windows Vista and later. A dialog whose answer `given`
// holds (the command line's) is not shown: that answer is taken when the dialog would offer it.
// False when the user cancelled, the voice list could not be built, or a given answer is not
// offered: then `pRefusal`, when given, says which.
bool CollectUserPreferences(CSetupState& state, IRunUser& user, bool bVistaOrLater,
                            const RunChoices& given = RunChoices{}, CString* pRefusal = nullptr);
