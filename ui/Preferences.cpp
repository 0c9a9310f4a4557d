// The user's choices of a normal distribution: product dialog, voice list, voice checklist.
#include "ui/Preferences.h"

#include <new>

#include "common/RunReport.h"
#include "common/Trace.h"
#include "detection/InstallRules.h"
#include "state/RunUser.h"
#include "state/SetupState.h"
#include "ui/LanguageMap.h"
#include "ui/resource.h"
#include "ui/VoiceList.h"

namespace {

// Whether the product dialog, with the buttons it enables, offers the given products.
bool Offers(const ProductChoice& dialog, const RunChoices& given) {
    if (given.bInstallScrivo)
        return !given.bInstallVocora || dialog.bEnableScrivoAndVocora;
    return given.bInstallVocora ? dialog.bEnableVocoraOnly : dialog.bEnableAddVoices;
}

CString ProductNames(const RunChoices& given) {
    if (given.bInstallScrivo)
        return given.bInstallVocora ? "scrivo,vocora" : PRODUCT_NAME_SCRIVO;
    return given.bInstallVocora ? PRODUCT_NAME_VOCORA : PRODUCT_NAME_NONE;
}

// The given voices in the order of the list, or "none".
CString VoiceNames(const VoiceList& list, const RunChoices& given) {
    CString names;
    for (int i = 0; i < list.GetSize(); ++i) {
        const VoiceListItem* item = list.GetAt(i);
        if (!item || !given.bVoice[item->nComponent])
            continue;
        if (!names.IsEmpty())
            names += ",";
        names += VoiceName(item->nComponent);
    }
    return names.IsEmpty() ? CString(PRODUCT_NAME_NONE) : names;
}

// Checks exactly the given voices; false, with the refusal, for one the list does not hold.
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
            item->bChecked = given.bVoice[item->nComponent] ? 1 : 0;
    }
    TraceMessage(REPORT_DIALOG_GIVEN, REPORT_DIALOG_VOICES, VoiceNames(list, given).c_str());
    return true;
}

// A given answer that the dialog does not offer ends the collection.
bool Refuse(CString* pRefusal, const CString& why) {
    if (pRefusal)
        *pRefusal = why;
    return false;
}

} // namespace

bool CollectUserPreferences(CSetupState& state, IRunUser& user, bool bVistaOrLater,
                            const RunChoices& given, CString* pRefusal) {
    // The language follows the main product's variants on this medium: English when it carries
    // the English one, else French.
    ComponentStruct& scrivo = state.m_Components[COMPONENT_SCRIVO];
    ComponentStruct& vocora = state.m_Components[COMPONENT_VOCORA];
    state.m_nLanguage =
        scrivo.pLangStructs[LANGUAGE_ENGLISH].bAvailable ? LANGUAGE_ENGLISH : LANGUAGE_FRENCH;

    // The add-on needs Windows Vista or later except in English.
    const bool bVocoraVariant = vocora.pLangStructs[state.m_nLanguage].bAvailable != 0;
    const bool bAddOnOffered =
        (state.m_nLanguage == LANGUAGE_ENGLISH || bVistaOrLater) && bVocoraVariant;
    ProductChoice products;
    products.bEnableVocoraOnly = scrivo.bInstalled && bAddOnOffered;
    products.bEnableScrivoAndVocora = bAddOnOffered;
    products.bEnableAddVoices = scrivo.bInstalled != 0;
    products.bShowVocora = bVocoraVariant;
    products.strAddVoicesLabel.Load(LocalizeId(state, IDS_ADD_NEW_VOICES));
    products.bProPackage = ProDictionaryAvailable(state);

    if (given.bProductsGiven) {
        if (!Offers(products, given)) {
            CString why;
            why.Format("The product choice \"%s\" is not offered on this machine.",
                       ProductNames(given).c_str());
            return Refuse(pRefusal, why);
        }
        products.bInstallScrivo = given.bInstallScrivo;
        products.bInstallVocora = given.bInstallVocora;
        TraceMessage(REPORT_DIALOG_GIVEN, REPORT_DIALOG_PRODUCTS, ProductNames(given).c_str());
    } else if (!user.ChooseProducts(products)) {
        return false;
    }
    scrivo.bSelected = products.bInstallScrivo ? 1 : 0;
    vocora.bSelected = products.bInstallVocora ? 1 : 0;

    state.m_pVoiceList.reset(new (std::nothrow) VoiceList);
    if (!state.m_pVoiceList)
        return false;
    if (!AddTTSLanguagesToList(state))
        return false;

    VoiceChoice voices;
    voices.pVoiceList = state.m_pVoiceList.get();
    voices.bInstallVocora = products.bInstallVocora;
    voices.bProPackage = products.bProPackage;
    if (given.bVoicesGiven) {
        CString why;
        if (!TakeGivenVoices(*state.m_pVoiceList, given, why))
            return Refuse(pRefusal, why);
    } else if (!user.ChooseVoices(voices)) {
        return false;
    }
    ApplyVoiceSelection(state);

    TraceMessage("Successfully collected user preferences:\n");
    for (const ComponentStruct& row : state.m_Components) {
        if (row.bSelected)
            TraceMessage("Install: %s\n", row.pszName);
    }
    return true;
}
