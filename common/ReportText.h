// A text as a report line carries it. Platform-free.
#pragma once

#include "framework/String.h"

// The text on one line: each line break written as "\n" (a backslash and an n), carriage
// returns dropped.
CString OneReportLine(const char* text);
