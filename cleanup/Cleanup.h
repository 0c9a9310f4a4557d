// The clean-up mode: removes the suite's installed products.
#pragma once

class CSetupState;

// Mode 0 for "/cleanall", else "/clean3". 0 with the error text in m_strError when a product
// could not be removed.
int RemoveExistingInstallations(CSetupState& state, int mode);
