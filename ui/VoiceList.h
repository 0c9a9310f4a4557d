// The voice list of the voice checklist: filled from the catalog, applied back to it.
// Platform-free.
#pragma once

class CSetupState;

bool AddTTSLanguagesToList(CSetupState& state);
bool ApplyVoiceSelection(CSetupState& state);
