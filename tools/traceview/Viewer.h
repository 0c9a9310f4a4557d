// The trace viewer's modes, as its command line chooses them (see kUsage in Viewer.cpp).
#pragma once

#include "tools/traceview/Launch.h"

// Runs the viewer; answers the process's exit code. `start` starts the program of --run.
int RunTraceView(int argc, char** argv, const ProcessStartCalls& start);
