// The voice list of the checklist: the voices this medium carries, the run's language first.
#include "ui/VoiceList.h"

#include <new>

#include "common/Trace.h"
#include "state/SetupState.h"

bool AddTTSLanguagesToList(CSetupState& state) {
    TraceMessage("Starting AddTTSLanguagesToList() \n");
    if (!state.m_pVoiceList)
        return false;
    // Pass 1 lists the voices of the run's language, checked; pass 2 the others, unchecked.
    for (int pass = 1; pass <= 2; ++pass) {
        const bool bRunLanguage = pass == 1;
        for (int index = 0; index < NUM_COMPONENTS; ++index) {
            const ComponentStruct& row = state.m_Components[index];
            if (!row.bAvailable || !row.bIsVoice ||
                (row.nLanguage == state.m_nLanguage) != bRunLanguage)
                continue;
            std::unique_ptr<VoiceListItem> item(new (std::nothrow) VoiceListItem);
            if (!item)
                return false;
            item->nComponent = index;
            item->bChecked = bRunLanguage ? 1 : 0;
            item->pszName = row.pszName;
            if (state.m_pVoiceList->Add(std::move(item)) < 0)
                return false;
            TraceMessage("AddTTSLanguagesToList loop %d, adding index: %d, \"%s\"", pass, index,
                         row.pszName);
        }
    }
    return true;
}

bool ApplyVoiceSelection(CSetupState& state) {
    if (!state.m_pVoiceList)
        return false;
    for (int i = 0; i < state.m_pVoiceList->GetSize(); ++i) {
        const VoiceListItem* item = state.m_pVoiceList->GetAt(i);
        if (item)
            state.m_Components[item->nComponent].bSelected = item->bChecked;
    }
    return true;
}
