// The pre-install validation of versions. Platform-free.
#pragma once

class CSetupState;

// False when the run would leave inconsistent versions or nothing to do, or would install a main
// product that the medium cannot start in the run's language, with the id of the message that
// says so in *pMessageId (which may be null). 61216, the one of these with a placeholder, names
// the main product.
[[nodiscard]] bool ValidateVersions(const CSetupState& state, unsigned* pMessageId);
