// The check that every setup program the distribution claims to carry is on the medium.
#pragma once

#include "framework/FunctionRef.h"
#include "framework/String.h"

class CSetupState;
class IRunUser;

// Called once per missing setup program with its row, the display name to report and the full
// path that was looked for.
using MissingSetupReport = CFunctionRef<void(int row, const char* name, const char* path)>;

// Looks for every available setup program of the catalog below `base`, row by row, reporting
// each missing one (trace line and `report`). Answers false after the first row with a missing
// one (all its language variants are still looked for); true when nothing is missing.
bool CheckSourcePathsIn(const CSetupState& state, const char* base,
                        const MissingSetupReport& report);

// The check of the medium below `launcherFolder`: each missing setup program reported in an
// application box "Internal error: <name> missing". `pMissing`, when given, receives what was
// missing for the run's outcome: "row 27 (NAME): PATH is missing".
bool CheckSourcePaths(const CSetupState& state, const char* launcherFolder, IRunUser& user,
                      CString* pMissing = nullptr);
