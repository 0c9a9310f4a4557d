// The summary of a run, read from the launcher's own trace texts: the products found installed,
// what the trace says of the language, each package started with its command line and whether
// its completion signal came back, and the run's outcome. Free of Win32.
#pragma once

#include <string>
#include <vector>

// `texts` in the order they arrived; texts of other programs (pkgping's) may be among them.
std::string SummarizeRun(const std::vector<std::string>& texts);
