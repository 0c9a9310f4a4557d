// Runs the installerprobe fixture (the launcher's Installer operations in a process of their
// own) and reads what it wrote.
#pragma once

#include <string>

struct ProbeOptions {
    // Empty: the built installerprobe.exe (copied first when msiLoadOrder is set).
    std::string program;
    // Empty: the test's own.
    std::string workingFolder;
    // Wine's load order for msi.dll in the probe's process, set for its program name while it
    // runs: null leaves Wine's default, "" gives it no msi.dll at all, "native,builtin" makes
    // it prefer a copy found on the search path (as Windows would).
    const char* msiLoadOrder = nullptr;
};

// The probe's output for `arguments` ("survey", "loadbyname" or "uninstall <code>"), or empty
// text when it did not run to its end.
std::string RunInstallerProbe(const std::string& arguments, const ProbeOptions& options = {});
