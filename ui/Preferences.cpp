// The user's choices of a normal distribution: product dialog, voice list, voice checklist.
#include "launcher/MainFrame.h"

#include <new>

#include "common/Trace.h"
#include "launcher/SetupApp.h"
#include "ui/InstallDialogs.h"
#include "ui/resource.h"

BOOL CMainFrame::CollectUserPreferences() {
    CInstallDlg1 productDialog(m_hWnd);
    CInstallDlg3 voiceDialog(m_hWnd);

    // The language follows the main product's variants on this medium: English when it carries
    // the English one, else French.
    ComponentStruct& scrivo = m_Components[COMPONENT_SCRIVO];
    ComponentStruct& vocora = m_Components[COMPONENT_VOCORA];
    m_nLanguage =
        scrivo.pLangStructs[LANGUAGE_ENGLISH].bAvailable ? LANGUAGE_ENGLISH : LANGUAGE_FRENCH;

    // The add-on needs Windows Vista or later except in English.
    const bool bVocoraVariant = vocora.pLangStructs[m_nLanguage].bAvailable != 0;
    const bool bAddOnOffered =
        (m_nLanguage == LANGUAGE_ENGLISH || TheApp().IsVistaOrLater()) && bVocoraVariant;
    productDialog.m_bEnableVocoraOnly = scrivo.bInstalled && bAddOnOffered;
    productDialog.m_bEnableScrivoAndVocora = bAddOnOffered;
    productDialog.m_bEnableAddVoices = scrivo.bInstalled ? TRUE : FALSE;
    productDialog.m_bShowVocora = bVocoraVariant;
    productDialog.m_strAddVoicesLabel.Load(LocalizeId(IDS_ADD_NEW_VOICES));
    productDialog.m_bProPackage = ProDictionaryAvailable();

    if (productDialog.DoModal() != IDOK)
        return FALSE;
    scrivo.bSelected = productDialog.m_bInstallScrivo;
    vocora.bSelected = productDialog.m_bInstallVocora;

    m_pVoiceList.reset(new (std::nothrow) VoiceList);
    if (!m_pVoiceList)
        return FALSE;
    if (!AddTTSLanguagesToList())
        return FALSE;

    voiceDialog.m_pVoiceList = m_pVoiceList.get();
    voiceDialog.m_bInstallVocora = productDialog.m_bInstallVocora;
    voiceDialog.m_bProPackage = productDialog.m_bProPackage;
    if (voiceDialog.DoModal() != IDOK)
        return FALSE;
    ApplyVoiceSelection();

    TraceMessage("Successfully collected user preferences:\n");
    for (const ComponentStruct& row : m_Components) {
        if (row.bSelected)
            TraceMessage("Install: %s\n", row.pszName);
    }
    return TRUE;
}
