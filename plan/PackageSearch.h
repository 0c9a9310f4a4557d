// The search for the next package to install, in catalog order from a start index (itself a
// candidate). Platform-free.
#pragma once

class CSetupState;

[[nodiscard]] bool FindNextPackageToInstall(const CSetupState& state, int start, int& next);
// /repair: the next row the medium carries and can start that is installed at its version or
// older (ShouldRepair, detection/InstallRules.h).
[[nodiscard]] bool FindNextPackageToRepair(const CSetupState& state, int start, int& next);
