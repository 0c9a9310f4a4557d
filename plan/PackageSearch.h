// The search for the next package to install, in catalog order from a start index (itself a
// candidate). Platform-free.
#pragma once

class CSetupState;

bool FindNextPackageToInstall(const CSetupState& state, int start, int& next);
