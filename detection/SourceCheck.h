// The check that every setup program the distribution claims to carry is on the medium.
#pragma once

#include "framework/FunctionRef.h"
#include "framework/String.h"

class IFiles;
class IRunUser;
struct MediumContents;

// Called once per missing setup program with its row, its language variant for a multi-language
// row (-1 for the other rows) and the display name to report.
using MissingSetupReport = CFunctionRef<void(int row, int language, const char* name)>;
// The same with the full path of the file that was looked for.
using MissingSetupFileReport = CFunctionRef<void(int row, const char* name, const char* path)>;
// Whether the setup program of row `row` is there; for a multi-language row, that of its
// language variant `language` (-1 for the other rows).
using SetupPresence = CFunctionRef<bool(int row, int language)>;

// Looks for every available setup program of the catalog, row by row, reporting each missing one
// (trace line and `report`). Answers false after the first row with a missing one (all its
// language variants are still looked for); true when nothing is missing.
[[nodiscard]] bool CheckSourcePathsWith(const MediumContents& medium, const SetupPresence& present,
                                        const MissingSetupReport& report);

// The same check, of the files below `base`.
[[nodiscard]] bool CheckSourcePathsIn(const MediumContents& medium, IFiles& files, const char* base,
                                      const MissingSetupFileReport& report);

// The check of the medium below `launcherFolder`: each missing setup program reported in an
// application box "Internal error: <name> missing". `pMissing`, when given, receives what was
// missing, for the run's outcome: "row 27 (NAME): PATH is missing".
[[nodiscard]] bool CheckSourcePaths(const MediumContents& medium, IFiles& files,
                                    const char* launcherFolder, IRunUser& user,
                                    CString* pMissing = nullptr);

// Which setup programs of the catalog are on the medium below `launcherFolder` (given with its
// trailing backslash), with that folder as the medium's root, into `medium`; traces nothing.
void ProbeMedium(IFiles& files, const char* launcherFolder, MediumContents& medium);
