// The check that every setup program the distribution claims to carry is on the medium.
#pragma once

#include "framework/FunctionRef.h"

class CSetupState;
class IRunUser;

// Called once per missing setup program with the display name to report.
using MissingSetupReport = CFunctionRef<void(const char* name)>;

// Looks for every available setup program of the catalog below `base`, row by row, reporting
// each missing one (trace line and `report`). Answers false after the first row with a missing
// one (all its language variants are still looked for); true when nothing is missing.
bool CheckSourcePathsIn(const CSetupState& state, const char* base,
                        const MissingSetupReport& report);

// The check of the medium below `launcherFolder`: each missing setup program reported in an
// application box "Internal error: <name> missing".
bool CheckSourcePaths(const CSetupState& state, const char* launcherFolder, IRunUser& user);
