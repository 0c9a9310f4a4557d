// The user's choices of a normal distribution: product dialog, voice list, voice checklist.
#include "ui/Preferences.h"

#include <new>

#include "common/Trace.h"
#include "detection/InstallRules.h"
#include "state/RunWindow.h"
#include "state/SetupState.h"
#include "ui/InstallDialogs.h"
#include "ui/LanguageMap.h"
#include "ui/resource.h"
#include "ui/VoiceList.h"

BOOL CollectUserPreferences(CSetupState& state, IRunWindow& window) {
    CInstallDlg1 productDialog(window.Owner());
    CInstallDlg3 voiceDialog(window.Owner());

    // The language follows the main product's variants on this medium: English when it carries
    // the English one, else French.
    ComponentStruct& scrivo = state.m_Components[COMPONENT_SCRIVO];
    ComponentStruct& vocora = state.m_Components[COMPONENT_VOCORA];
    state.m_nLanguage =
        scrivo.pLangStructs[LANGUAGE_ENGLISH].bAvailable ? LANGUAGE_ENGLISH : LANGUAGE_FRENCH;

    // The add-on needs Windows Vista or later except in English.
    const bool bVocoraVariant = vocora.pLangStructs[state.m_nLanguage].bAvailable != 0;
    const bool bAddOnOffered =
        (state.m_nLanguage == LANGUAGE_ENGLISH || window.IsVistaOrLater()) && bVocoraVariant;
    productDialog.m_bEnableVocoraOnly = scrivo.bInstalled && bAddOnOffered;
    productDialog.m_bEnableScrivoAndVocora = bAddOnOffered;
    productDialog.m_bEnableAddVoices = scrivo.bInstalled ? TRUE : FALSE;
    productDialog.m_bShowVocora = bVocoraVariant;
    productDialog.m_strAddVoicesLabel.Load(LocalizeId(state, IDS_ADD_NEW_VOICES));
    productDialog.m_bProPackage = ProDictionaryAvailable(state);

    if (productDialog.DoModal() != IDOK)
        return FALSE;
    scrivo.bSelected = productDialog.m_bInstallScrivo;
    vocora.bSelected = productDialog.m_bInstallVocora;

    state.m_pVoiceList.reset(new (std::nothrow) VoiceList);
    if (!state.m_pVoiceList)
        return FALSE;
    if (!AddTTSLanguagesToList(state))
        return FALSE;

    voiceDialog.m_pVoiceList = state.m_pVoiceList.get();
    voiceDialog.m_bInstallVocora = productDialog.m_bInstallVocora;
    voiceDialog.m_bProPackage = productDialog.m_bProPackage;
    if (voiceDialog.DoModal() != IDOK)
        return FALSE;
    ApplyVoiceSelection(state);

    TraceMessage("Successfully collected user preferences:\n");
    for (const ComponentStruct& row : state.m_Components) {
        if (row.bSelected)
            TraceMessage("Install: %s\n", row.pszName);
    }
    return TRUE;
}
