// The pre-install validation of versions. Platform-free.
#pragma once

class CSetupState;

// False when the run would leave inconsistent versions or nothing to do, with the id of the
// message that says so in *pMessageId (which may be null).
bool ValidateVersions(const CSetupState& state, unsigned* pMessageId);
