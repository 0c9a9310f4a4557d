// The user's choices of a normal distribution apart from the dialogs that ask for them: what the
// product dialog offers, an answer checked against that, and the voice checklist's answers given
// beforehand. Platform-free; ui/Preferences.h asks the user, the plan takes them as given.
#pragma once

#include "framework/String.h"
#include "state/RunChoices.h"
#include "state/RunInputs.h"

// The refusal of choices given on the command line that no machine could be offered, decided
// before anything is looked at: any choice given to a clean-up, a product or a voice that the
// medium does not carry, and, on a medium that asks nothing, "none" or voices. Such a medium takes
// a product it carries as agreeing with what it does. Empty when none are given or they may be.
CString RefusalOfGivenChoices(const MediumContents& medium, const RunChoices& given, bool cleanup);

// What the product dialog offers in the run's language.
struct ProductOffers {
    bool bEnableVocoraOnly = false;
    bool bEnableScrivoAndVocora = false;
    bool bEnableAddVoices = false;
    bool bShowVocora = false;
    bool bProPackage = false;
};

// The add-on is offered in a language other than English only on Windows Vista and later, and
// only where the medium carries it in the run's language `nLanguage`; the add-on alone and the
// voices alone only to a machine with the main product.
ProductOffers OfferedProducts(const MediumContents& medium, const SurveyFindings& found,
                              int nLanguage, bool bVistaOrLater);

// Whether the dialog, with what it offers, lets the user answer this.
bool OffersProducts(const ProductOffers& offers, bool bScrivo, bool bVocora);

// The product dialog's answer into the selections of the main product and the speech add-on
// (also FALSE over the medium's defaults).
void TakeProducts(ChoicesMade& chosen, bool bScrivo, bool bVocora);

// The products given on the command line, taken and traced when the dialog offers them; false,
// with the refusal, when it does not.
[[nodiscard]] bool TakeGivenProducts(ChoicesMade& chosen, const ProductOffers& offers,
                                     const RunChoices& given, CString& refusal);

// Checks exactly the given voices of the list and traces the answer; false, with the refusal, for
// a voice the list does not hold (this medium does not carry it).
[[nodiscard]] bool TakeGivenVoices(VoiceList& list, const RunChoices& given, CString& refusal);
