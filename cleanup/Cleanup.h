// The clean-up mode: removes the suite's installed products.
#pragma once

class CSetupState;

// `mode` is a number, not a flag: 0 for "/cleanall" (every row), any other value for "/clean3"
// (rows 0 to 10). Answers 1, or 0 with the error text in m_strError when a product could not be
// removed.
int RemoveExistingInstallations(CSetupState& state, int mode);
