// Starting the program of a recorded run. Windows refuses CreateProcess of a program whose
// manifest asks for administrator rights (setup.exe's does) to a caller that is not elevated,
// with ERROR_ELEVATION_REQUIRED; such a program is started through the shell with the verb
// "runas", which shows the elevation prompt.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "framework/Handle.h"

// The calls a start makes; a test gives a CreateProcess that answers as Windows would.
struct ProcessStartCalls {
    decltype(&CreateProcessA) createProcess;
    decltype(&ShellExecuteExA) shellExecute;
};
extern const ProcessStartCalls kSystemStartCalls;

struct StartedProgram {
    UniqueHandle process; // empty when the program could not be started
    DWORD pid = 0;
    bool throughRunAs = false;
    DWORD error = 0; // why it could not be started
};

// Starts `run` (the program and its arguments), its window shown normally.
StartedProgram StartProgram(const std::vector<std::string>& run, const ProcessStartCalls& calls);
