// The install decision rules: whether a row of the catalog is to be installed, the version a row
// will have after the run, and the must-upgrade flags. Platform-free.
#pragma once

class CSetupState;

// True when version a (major, minor, build) is older than b; parts compare as unsigned.
bool IsOlderVersion(int aMajor, int aMinor, int aBuild, int bMajor, int bMinor, int bBuild);

bool NeedsUpgrade(const CSetupState& state, int index);
bool ShouldInstall(const CSetupState& state, int index);
bool GetVersionAfterInstall(const CSetupState& state, int index, int& bPresent, int& nMajor,
                            int& nMinor, int& nBuild);
void ComputeMustUpgradeFlags(CSetupState& state);
bool AnyVoiceSelected(const CSetupState& state);
bool ProDictionaryAvailable(const CSetupState& state);
