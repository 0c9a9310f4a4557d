// The user's choices of a normal distribution: product dialog, voice list, voice checklist.
#include "ui/Preferences.h"

#include <new>

#include "common/Trace.h"
#include "state/RunUser.h"
#include "state/SetupState.h"
#include "ui/Choices.h"
#include "ui/LanguageMap.h"
#include "ui/resource.h"
#include "ui/VoiceList.h"

namespace {

// A given answer that the dialog does not offer ends the collection.
bool Refuse(CString* pRefusal, const CString& why) {
    if (pRefusal)
        *pRefusal = why;
    return false;
}

} // namespace

bool CollectUserPreferences(CSetupState& state, IRunUser& user, bool bVistaOrLater,
                            const RunChoices& given, CString* pRefusal) {
    const ProductOffers offers = OfferedProducts(state, bVistaOrLater);
    ProductChoice products;
    products.bEnableVocoraOnly = offers.bEnableVocoraOnly;
    products.bEnableScrivoAndVocora = offers.bEnableScrivoAndVocora;
    products.bEnableAddVoices = offers.bEnableAddVoices;
    products.bShowVocora = offers.bShowVocora;
    products.strAddVoicesLabel.Load(LocalizeId(state, IDS_ADD_NEW_VOICES));
    products.bProPackage = offers.bProPackage;

    if (given.bProductsGiven) {
        CString why;
        if (!TakeGivenProducts(state, offers, given, why))
            return Refuse(pRefusal, why);
        products.bInstallScrivo = given.bInstallScrivo;
        products.bInstallVocora = given.bInstallVocora;
    } else if (!user.ChooseProducts(products)) {
        return false;
    } else {
        TakeProducts(state, products.bInstallScrivo, products.bInstallVocora);
    }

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
