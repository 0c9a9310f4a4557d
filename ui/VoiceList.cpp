// The voice list of the checklist: the voices this medium carries, the run's language first.
#include "ui/VoiceList.h"

#include <new>

#include "catalog/CatalogTable.h"
#include "common/Trace.h"

// Adds to the existing list without clearing it. When it fails midway, the voices added so far
// stay in the list.
bool AddTTSLanguagesToList(const MediumContents& medium, int nLanguage, ChoicesMade& chosen) {
    TraceMessage("Starting AddTTSLanguagesToList() \n");
    if (!chosen.m_pVoiceList)
        return false;
    VoiceList& list = *chosen.m_pVoiceList;
    // Pass 1 lists the voices of the run's language, checked; pass 2 the others, unchecked.
    for (int pass = 1; pass <= 2; ++pass) {
        const bool bRunLanguage = pass == 1;
        for (int index = 0; index < NUM_COMPONENTS; ++index) {
            const CatalogEntry& row = kCatalog[index];
            // The last test keeps a row when its language match equals the pass's wish: in a
            // French run, a French voice passes in pass 1 and a German one in pass 2, so no voice
            // is listed twice.
            if (!medium.Carries(index) || !row.bIsVoice ||
                (row.nLanguage == nLanguage) != bRunLanguage)
                continue;
            std::unique_ptr<VoiceListItem> item(new (std::nothrow) VoiceListItem);
            if (!item)
                return false;
            item->nComponent = index;
            item->bChecked = bRunLanguage;
            item->pszName = row.pszName;
            // The list takes over the item; a negative index means it could not be added.
            if (list.Add(std::move(item)) < 0)
                return false;
            TraceMessage("AddTTSLanguagesToList loop %d, adding index: %d, \"%s\"", pass, index,
                         row.pszName);
        }
    }
    return true;
}

// Writes unchecked voices as well as checked ones, so an earlier selection is cleared. Components
// not in the list keep their selection.
bool ApplyVoiceSelection(ChoicesMade& chosen) {
    if (!chosen.m_pVoiceList)
        return false;
    for (int i = 0; i < chosen.m_pVoiceList->GetSize(); ++i) {
        const VoiceListItem* item = chosen.m_pVoiceList->GetAt(i);
        if (item)
            chosen.bSelected[item->nComponent] = item->bChecked;
    }
    return true;
}
