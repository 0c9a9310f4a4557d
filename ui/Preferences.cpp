// The user's choices of a normal distribution: product dialog, voice list, voice checklist.
#include "ui/Preferences.h"

#include <new>

#include "common/Trace.h"
#include "catalog/CatalogTable.h"
#include "state/Machine.h"
#include "state/RunUser.h"
#include "ui/Choices.h"
#include "ui/LanguageMap.h"
#include "ui/resource.h"
#include "ui/VoiceList.h"

namespace {

// A given answer that the dialog does not offer ends the collection.
bool Refuse(CString* pRefusal, const CString& why) {
    // Callers that passed no `pRefusal` learn only that the collection ended; the reason is then
    // dropped.
    if (pRefusal)
        *pRefusal = why;
    return false;
}

} // namespace

// Works in a fixed order: offers, products, voice list, voices, selection. Each of the two
// questions is settled either by `given` or by `user`, so a run can take one answer from the
// command line and still ask for the other.
bool CollectUserPreferences(const MediumContents& medium, const SurveyFindings& found,
                            int nLanguage, ChoicesMade& chosen, IRunUser& user, IMessages& messages,
                            bool bVistaOrLater, const RunChoices& given, CString* pRefusal) {
    const ProductOffers offers = OfferedProducts(medium, found, nLanguage, bVistaOrLater);
    ProductChoice products;
    products.bEnableVocoraOnly = offers.bEnableVocoraOnly;
    products.bEnableScrivoAndVocora = offers.bEnableScrivoAndVocora;
    products.bEnableAddVoices = offers.bEnableAddVoices;
    products.bShowVocora = offers.bShowVocora;
    products.strAddVoicesLabel = messages.Load(LocalizeId(nLanguage, IDS_ADD_NEW_VOICES));
    products.bProPackage = offers.bProPackage;

    if (given.bProductsGiven) {
        CString why;
        if (!TakeGivenProducts(chosen, offers, given, why))
            return Refuse(pRefusal, why);
        // The given answer is copied here as well because the voice checklist below reads
        // `products.bInstallVocora`, whichever way the products were chosen.
        products.bInstallScrivo = given.bInstallScrivo;
        products.bInstallVocora = given.bInstallVocora;
    } else if (!user.ChooseProducts(products)) {
        return false;
    } else {
        TakeProducts(chosen, products.bInstallScrivo, products.bInstallVocora);
    }

    // A failed allocation leaves the pointer null, which AddTTSLanguagesToList answers with false,
    // so no separate test is needed here.
    chosen.m_pVoiceList.reset(new (std::nothrow) VoiceList);
    if (!AddTTSLanguagesToList(medium, nLanguage, chosen))
        return false;

    VoiceChoice voices;
    // Only borrowed: `chosen` keeps owning the list, and the checks changed through this pointer
    // are the ones ApplyVoiceSelection reads afterwards.
    voices.pVoiceList = chosen.m_pVoiceList.get();
    voices.bInstallVocora = products.bInstallVocora;
    voices.bProPackage = products.bProPackage;
    if (given.bVoicesGiven) {
        CString why;
        if (!TakeGivenVoices(*chosen.m_pVoiceList, given, why))
            return Refuse(pRefusal, why);
    } else if (!user.ChooseVoices(voices)) {
        return false;
    }
    ApplyVoiceSelection(chosen);
    // Set only after both answers are in. An earlier return can leave products or a voice list in
    // `chosen`, so go by the result or this flag, not by those.
    chosen.bTaken = true;

    TraceMessage("Successfully collected user preferences:\n");
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        if (chosen.bSelected[index])
            TraceMessage("Install: %s\n", kCatalog[index].pszName);
    }
    return true;
}
