// The user's choices of a normal distribution: the product dialog, the voice list and the voice
// checklist.
#pragma once

class CSetupState;
class IRunUser;

// Asks the user through the product dialog and the voice checklist. The add-on is offered in a
// language other than English only on Windows Vista and later. False when the user cancelled or
// the voice list could not be built.
bool CollectUserPreferences(CSetupState& state, IRunUser& user, bool bVistaOrLater);
