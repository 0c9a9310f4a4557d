// The user's choices of a normal distribution: the product dialog, the voice list and the voice
// checklist.
#pragma once

#include <windows.h>

class CSetupState;
class IRunWindow;

// FALSE when the user cancelled or the voice list could not be built.
BOOL CollectUserPreferences(CSetupState& state, IRunWindow& window);
