// The product dialog's offers and the choices given beforehand.
#include "ui/Choices.h"

#include "common/RunReport.h"
#include "common/Trace.h"
#include "detection/InstallRules.h"

namespace {

// Settles ahead of time what the product and voice dialogs would ask, reading RunChoices and
// writing the answers into CSetupState and VoiceList. OfferedProducts derives from the setup state
// which product answers are open, and OffersProducts tests one answer against that result.
// TakeGivenProducts and TakeGivenVoices check before they write, so a refused choice leaves its
// target as it was. RefusalOfGivenChoices covers the runs that ask nothing.
CString ProductNames(bool bScrivo, bool bVocora) {
    if (bScrivo)
        return bVocora ? "scrivo,vocora" : PRODUCT_NAME_SCRIVO;
    return bVocora ? PRODUCT_NAME_VOCORA : PRODUCT_NAME_NONE;
}

// The given voices in the order of the list, or "none".
CString VoiceNames(const VoiceList& list, const RunChoices& given) {
    CString names;
    for (int i = 0; i < list.GetSize(); ++i) {
        const VoiceListItem* item = list.GetAt(i);
        // Empty slots are skipped, and nComponent, not the position i, indexes the given voices.
        if (!item || !given.bVoice[item->nComponent])
            continue;
        if (!names.IsEmpty())
            names += ",";
        names += VoiceName(item->nComponent);
    }
    return names.IsEmpty() ? CString(PRODUCT_NAME_NONE) : names;
}

} // namespace

CString RefusalOfGivenChoices(const MediumContents& medium, const RunChoices& given, bool cleanup) {
    if (!given.AnyGiven())
        return CString();
    if (cleanup)
        return "The command line names products or voices, which a removal does not ask for.";
    CString refusal;
    const int products[] = {COMPONENT_SCRIVO, COMPONENT_VOCORA};
    for (int row : products) {
        const bool named = row == COMPONENT_SCRIVO ? given.bInstallScrivo : given.bInstallVocora;
        if (named && !medium.Carries(row)) {
            refusal.Format("The product \"%s\" is not on this medium.",
                           ProductNames(row == COMPONENT_SCRIVO, row == COMPONENT_VOCORA).c_str());
            return refusal;
        }
    }
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        if (given.bVoice[row] && !medium.Carries(row)) {
            refusal.Format("The voice \"%s\" is not on this medium.", VoiceName(row));
            return refusal;
        }
    }
    // A medium that asks nothing takes a product it carries as agreeing with what it does; no
    // product, or voices of the administrator's choosing, it cannot follow.
    const bool noProduct = given.bProductsGiven && !given.bInstallScrivo && !given.bInstallVocora;
    if (!medium.IsNormalMode() && (noProduct || given.bVoicesGiven))
        return "The command line names products or voices, which this medium does not ask for.";
    return CString();
}

ProductOffers OfferedProducts(const MediumContents& medium, const SurveyFindings& found,
                              int nLanguage, bool bVistaOrLater) {
    const bool bScrivoInstalled = found.rows[COMPONENT_SCRIVO].bInstalled;
    const bool bVocoraVariant = medium.CarriesVariant(COMPONENT_VOCORA, nLanguage);
    const bool bAddOnOffered = (nLanguage == LANGUAGE_ENGLISH || bVistaOrLater) && bVocoraVariant;
    ProductOffers offers;
    offers.bEnableVocoraOnly = bScrivoInstalled && bAddOnOffered;
    offers.bEnableScrivoAndVocora = bAddOnOffered;
    offers.bEnableAddVoices = bScrivoInstalled;
    offers.bShowVocora = bVocoraVariant;
    offers.bProPackage = ProDictionaryAvailable(medium);
    return offers;
}

// The main product alone is accepted whatever the offers say. Both flags false stands for adding
// voices only, so that answer needs bEnableAddVoices.
bool OffersProducts(const ProductOffers& offers, bool bScrivo, bool bVocora) {
    if (bScrivo)
        return !bVocora || offers.bEnableScrivoAndVocora;
    return bVocora ? offers.bEnableVocoraOnly : offers.bEnableAddVoices;
}

void TakeProducts(ChoicesMade& chosen, bool bScrivo, bool bVocora) {
    chosen.bSelected[COMPONENT_SCRIVO] = bScrivo;
    chosen.bSelected[COMPONENT_VOCORA] = bVocora;
}

bool TakeGivenProducts(ChoicesMade& chosen, const ProductOffers& offers, const RunChoices& given,
                       CString& refusal) {
    const CString names = ProductNames(given.bInstallScrivo, given.bInstallVocora);
    if (!OffersProducts(offers, given.bInstallScrivo, given.bInstallVocora)) {
        refusal.Format("The product choice \"%s\" is not offered on this machine.", names.c_str());
        return false;
    }
    TraceMessage(REPORT_DIALOG_GIVEN, REPORT_DIALOG_PRODUCTS, names.c_str());
    TakeProducts(chosen, given.bInstallScrivo, given.bInstallVocora);
    return true;
}

bool TakeGivenVoices(VoiceList& list, const RunChoices& given, CString& refusal) {
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        bool listed = false;
        for (int i = 0; i < list.GetSize() && !listed; ++i)
            listed = list.GetAt(i) && list.GetAt(i)->nComponent == row;
        if (given.bVoice[row] && !listed) {
            refusal.Format("The voice \"%s\" is not on this medium.", VoiceName(row));
            return false;
        }
    }
    for (int i = 0; i < list.GetSize(); ++i) {
        if (VoiceListItem* item = list.GetAt(i))
            item->bChecked = given.bVoice[item->nComponent];
    }
    TraceMessage(REPORT_DIALOG_GIVEN, REPORT_DIALOG_VOICES, VoiceNames(list, given).c_str());
    return true;
}
