// The parts a run's decisions are made from, taken from and put into the run's rows.
#include "state/RunInputs.h"

#include "state/SetupState.h"

// Converts between a run's state and the plain structs its decisions are made from. FindingsOf and
// ApplyFindings mirror each other field by field over the catalog rows, so a field added to one
// belongs in the other too. ChoicesOf reads the rows' selection flags and the voice list instead.
// Only ApplyFindings changes the state.
SurveyFindings FindingsOf(const CSetupState& state) {
    SurveyFindings findings;
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        const ComponentStruct& row = state.m_Components[index];
        FoundProduct& found = findings.rows[index];
        found.bInstalled = row.bInstalled;
        found.nMajor = row.nInstMajor;
        found.nMinor = row.nInstMinor;
        found.nBuild = row.nInstBuild;
        found.strFolder = row.strInstallDir;
    }
    findings.nScrivoLanguage = state.m_Components[COMPONENT_SCRIVO].nLanguage;
    findings.nVocoraLanguage = state.m_Components[COMPONENT_VOCORA].nLanguage;
    return findings;
}

// A main product or speech add-on that is not installed keeps the language its row already had,
// although FindingsOf copies that language regardless.
void ApplyFindings(const SurveyFindings& findings, CSetupState& state) {
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        ComponentStruct& row = state.m_Components[index];
        const FoundProduct& found = findings.rows[index];
        row.bInstalled = found.bInstalled;
        row.nInstMajor = found.nMajor;
        row.nInstMinor = found.nMinor;
        row.nInstBuild = found.nBuild;
        row.strInstallDir = found.strFolder;
    }
    // The survey reads the marker files of installed products only.
    if (findings.rows[COMPONENT_SCRIVO].bInstalled)
        state.m_Components[COMPONENT_SCRIVO].nLanguage = findings.nScrivoLanguage;
    if (findings.rows[COMPONENT_VOCORA].bInstalled)
        state.m_Components[COMPONENT_VOCORA].nLanguage = findings.nVocoraLanguage;
}

ChoicesMade ChoicesOf(const CSetupState& state) {
    ChoicesMade made;
    made.bFromDialogs = true;
    RunChoices& answers = made.answers;
    answers.bProductsGiven = true;
    answers.bInstallScrivo = state.m_Components[COMPONENT_SCRIVO].bSelected != 0;
    answers.bInstallVocora = state.m_Components[COMPONENT_VOCORA].bSelected != 0;
    // No list means the checklist is unanswered; a list with nothing checked is an answer that
    // chooses no voices.
    answers.bVoicesGiven = state.m_pVoiceList != nullptr;
    if (state.m_pVoiceList) {
        for (int i = 0; i < state.m_pVoiceList->GetSize(); ++i) {
            const VoiceListItem* item = state.m_pVoiceList->GetAt(i);
            // nComponent indexes bVoice unchecked, so it must be a valid row; rows without an item
            // stay false.
            if (item)
                answers.bVoice[item->nComponent] = item->bChecked != 0;
        }
    }
    return made;
}
