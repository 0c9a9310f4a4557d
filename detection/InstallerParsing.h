// What the launcher reads out of Windows Installer answers: the numbers of a "ProductVersion"
// text and the install folder above a component's key path. Platform-free.
#pragma once

#include "framework/FunctionRef.h"
#include "framework/String.h"

// Splits a "ProductVersion" text into major, minor and build. Fails for a text with fewer than
// two dots or nothing between the first two; the parts read before a failure are written.
[[nodiscard]] bool ParseProductVersion(const char* text, int& major, int& minor, int& build);

// Answers whether a path names an existing file (not a folder).
using IsExistingFile = CFunctionRef<bool(const char* path)>;

// The folder nLevels levels above the folder of a component's key path, without a trailing
// backslash. A last element with a dot is taken for a file name without asking; one without a
// dot is dropped only when isExistingFile says it is a file. Answers true, or false with `out`
// empty.
[[nodiscard]] bool ClimbFromKeyPath(const char* path, int nLevels, CString& out,
                                    const IsExistingFile& isExistingFile);
