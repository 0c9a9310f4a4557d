// ThisMachine: the machine of the test's own process, as a run on Windows works on it
// (ui/WindowsMachine.h), for the tests that call a subsystem's operations under Wine.
#pragma once

#include "ui/WindowsMachine.h"

inline CWindowsMachine& ThisMachine() {
    static CWindowsMachine machine;
    return machine;
}
