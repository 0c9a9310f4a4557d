// The clean-up mode: removes the suite's installed products.
#pragma once

class CSetupState;

// `mode` is a number, not a flag: 0 for "/cleanall" (every row), any other value for "/clean3"
// (rows 0 to 10); `ui` is the Installer's UI level during the removals (REMOVAL_UI_ of
// detection/WindowsInstaller.h: left as it is unless told). Answers 1, or 0 with the error text
// in m_strError when a product could not be removed, and the Installer's answer in `pError` when
// given.
int RemoveExistingInstallations(CSetupState& state, int mode, int ui = 0,
                                unsigned* pError = nullptr);
