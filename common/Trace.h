// TraceMessage: printf-style diagnostic lines to an optional trace viewer window.
//
// Declared without <windows.h> so that pure logic can trace; the programs link Trace.cpp, the
// native tests a recorder.
#pragma once

// Always answers 0. The text goes out only when a viewer runs and wants it.
int TraceMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
