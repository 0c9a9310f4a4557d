// What the header of a recorded run's log says of the programs and of the machine.
#pragma once

#include <windows.h>

#include <string>

// "version 1.0.0.1" from the program's version resource; "no version resource"; "not found".
std::string ProgramVersion(const std::string& path);
// "10.0 build 19045" with the service pack, and the Wine version under Wine.
std::string WindowsVersion();
// Whether the process runs elevated, from its token: "yes", "no", or "unknown" where the token
// cannot be read (Windows before Vista has no elevation; a viewer that is not elevated may not
// open an elevated program's token).
std::string Elevation(HANDLE process);
