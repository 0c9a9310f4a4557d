// The clean-up mode: removes the suite's installed products.
#pragma once

class CSetupState;

// Mode 0 for "/cleanall", else "/clean3"; `ui` is the Installer's UI level during the removals
// (REMOVAL_UI_ of detection/WindowsInstaller.h: left as it is unless told). 0 with the error
// text in m_strError when a product could not be removed, and the Installer's answer in
// `pError` when given.
int RemoveExistingInstallations(CSetupState& state, int mode, int ui = 0,
                                unsigned* pError = nullptr);
