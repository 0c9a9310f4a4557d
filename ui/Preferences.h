// The user's choices of a normal distribution: the product dialog, the voice list and the voice
// checklist.
#pragma once

#include "framework/String.h"
#include "state/RunChoices.h"
#include "state/RunInputs.h"

class IMessages;
class IRunUser;

// Asks the user through the product dialog and the voice checklist, in the run's language
// `nLanguage`, which the run has chosen before (plan/RunLanguage.h), what the medium offers to a
// machine where the survey found what `found` holds; the answers go into `chosen`, which is then
// taken; the dialogs' texts are those of `messages`. The add-on is offered in a language other than
// English only on Windows Vista and later.
// A dialog whose answer `given` holds (the command line's) is not shown: that answer is taken
// when the dialog would offer it. False when the user cancelled, the voice list could not be
// built, or a given answer is not offered: then `pRefusal`, when given, says which.
[[nodiscard]] bool CollectUserPreferences(const MediumContents& medium, const SurveyFindings& found,
                                          int nLanguage, ChoicesMade& chosen, IRunUser& user,
                                          IMessages& messages, bool bVistaOrLater,
                                          const RunChoices& given = RunChoices{},
                                          CString* pRefusal = nullptr);
