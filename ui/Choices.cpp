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

const char* RefusalOfGivenChoices(const CSetupState& state, const RunChoices& given, bool cleanup) {
    if (!given.AnyGiven())
        return nullptr;
    if (cleanup)
        return "The command line names products or voices, which a removal does not ask for.";
    if (state.IsUpgradeOnlyMode() || state.IsAddVoicesMode())
        return "The command line names products or voices, which this medium does not ask for.";
    return nullptr;
}

ProductOffers OfferedProducts(const CSetupState& state, bool bVistaOrLater) {
    const ComponentStruct& scrivo = state.m_Components[COMPONENT_SCRIVO];
    const ComponentStruct& vocora = state.m_Components[COMPONENT_VOCORA];
    const int language = state.m_nLanguage;
    // The range test must come first, since the language is used as an array index right after it;
    // a language outside the range counts as having no variant.
    const bool bVocoraVariant =
        language >= 0 && language < NUM_LANGUAGES && vocora.pLangStructs[language].bAvailable != 0;
    const bool bAddOnOffered = (language == LANGUAGE_ENGLISH || bVistaOrLater) && bVocoraVariant;
    ProductOffers offers;
    offers.bEnableVocoraOnly = scrivo.bInstalled && bAddOnOffered;
    offers.bEnableScrivoAndVocora = bAddOnOffered;
    offers.bEnableAddVoices = scrivo.bInstalled != 0;
    // Showing depends on the variant alone. In a language other than English before Vista, with a
    // variant on the medium, this is true while both add-on enable flags are false.
    offers.bShowVocora = bVocoraVariant;
    offers.bProPackage = ProDictionaryAvailable(state);
    return offers;
}

// The main product alone is accepted whatever the offers say. Both flags false stands for adding
// voices only, so that answer needs bEnableAddVoices.
bool OffersProducts(const ProductOffers& offers, bool bScrivo, bool bVocora) {
    if (bScrivo)
        return !bVocora || offers.bEnableScrivoAndVocora;
    return bVocora ? offers.bEnableVocoraOnly : offers.bEnableAddVoices;
}

void TakeProducts(CSetupState& state, bool bScrivo, bool bVocora) {
    state.m_Components[COMPONENT_SCRIVO].bSelected = bScrivo ? 1 : 0;
    state.m_Components[COMPONENT_VOCORA].bSelected = bVocora ? 1 : 0;
}

bool TakeGivenProducts(CSetupState& state, const ProductOffers& offers, const RunChoices& given,
                       CString& refusal) {
    const CString names = ProductNames(given.bInstallScrivo, given.bInstallVocora);
    if (!OffersProducts(offers, given.bInstallScrivo, given.bInstallVocora)) {
        refusal.Format("The product choice \"%s\" is not offered on this machine.", names.c_str());
        return false;
    }
    TraceMessage(REPORT_DIALOG_GIVEN, REPORT_DIALOG_PRODUCTS, names.c_str());
    TakeProducts(state, given.bInstallScrivo, given.bInstallVocora);
    return true;
}

bool TakeGivenVoices(VoiceList& list, const RunChoices& given, CString& refusal) {
    for (int row = 0; row < NUM_COMPONENTS; ++row) {
        bool listed = false;
        for (int i = 0; i < list.GetSize() && !listed; ++i)
            listed = list.GetAt(i) && list.GetAt(i)->nComponent == row;
        // This pass only checks. Checkmarks are written after every given voice has been found, so
        // a refusal on a late row leaves no half-changed list.
        if (given.bVoice[row] && !listed) {
            refusal.Format("The voice \"%s\" is not on this medium.", VoiceName(row));
            return false;
        }
    }
    for (int i = 0; i < list.GetSize(); ++i) {
        // Voices that were not given are unchecked here, which overrides any checkmark the item
        // had before.
        if (VoiceListItem* item = list.GetAt(i))
            item->bChecked = given.bVoice[item->nComponent] ? 1 : 0;
    }
    TraceMessage(REPORT_DIALOG_GIVEN, REPORT_DIALOG_VOICES, VoiceNames(list, given).c_str());
    return true;
}
