// The user's choices of a normal distribution: product dialog, voice list, voice checklist.
#include "ui/Preferences.h"

#include <new>

#include "common/Trace.h"
#include "detection/InstallRules.h"
#include "state/RunUser.h"
#include "state/SetupState.h"
#include "ui/LanguageMap.h"
#include "ui/resource.h"
#include "ui/VoiceList.h"

bool CollectUserPreferences(CSetupState& state, IRunUser& user, bool bVistaOrLater) {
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

    if (!user.ChooseProducts(products))
        return false;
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
    if (!user.ChooseVoices(voices))
        return false;
    ApplyVoiceSelection(state);

    TraceMessage("Successfully collected user preferences:\n");
    for (const ComponentStruct& row : state.m_Components) {
        if (row.bSelected)
            TraceMessage("Install: %s\n", row.pszName);
    }
    return true;
}
