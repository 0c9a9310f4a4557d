// The install decision rules: whether a row of the catalog is to be installed, the version a row
// will have after the run, and the run's decisions that they rest on (the must-upgrade flags, the
// unfinished upgrade). Each reads the parts of the run's state it names and writes only the one it
// is given to write. Platform-free.
#pragma once

class CSetupState;
struct ChoicesMade;
struct MediumContents;
struct RunDecisions;
struct SurveyFindings;

// True when version a (major, minor, build) is older than b; parts compare as unsigned.
bool IsOlderVersion(int aMajor, int aMinor, int aBuild, int bMajor, int bMinor, int bBuild);

// Row `index` is installed older than the medium's version; false outside the catalog.
bool NeedsUpgrade(const SurveyFindings& found, int index);
bool ShouldInstall(const CSetupState& state, int index);
// /repair takes row `index`: the medium carries it and it is installed at the medium's version
// (reinstalled in place) or older (upgraded as a run would); each product once.
bool ShouldRepair(const MediumContents& medium, const SurveyFindings& found, int index);
// The version row `index` will have after the run: bPresent 1 with the version (the package's when
// the run installs or upgrades it, else the installed one), bPresent 0 when it will be absent;
// false, with nothing written, outside the catalog.
[[nodiscard]] bool GetVersionAfterInstall(const CSetupState& state, int index, int& bPresent,
                                          int& nMajor, int& nMinor, int& nBuild);
// The must-upgrade flags of `decided`, from what the survey found and the user chose.
void ComputeMustUpgradeFlags(const SurveyFindings& found, const ChoicesMade& chosen,
                             RunDecisions& decided);
// The unfinished upgrade of `decided`: the upgrade marker stands with no main product installed
// (an earlier run removed it and never installed it again), and the medium can start its setup
// in the run's language (of `decided`).
void DecideUnfinishedUpgrade(const MediumContents& medium, const SurveyFindings& found,
                             bool bUpgradeMarker, RunDecisions& decided);
bool AnyVoiceSelected(const ChoicesMade& chosen);
bool ProDictionaryAvailable(const MediumContents& medium);
