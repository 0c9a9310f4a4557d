// TraceMessage: printf-style diagnostic lines to an optional trace viewer window.
//
// Declared without <windows.h> so that pure logic can trace; the programs link Trace.cpp, the
// native tests a recorder.
#pragma once

#include <cstdarg>

// Always answers 0. The text goes out only when a viewer runs and wants it.
int TraceMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A second destination of every trace text, whether or not a viewer runs (the launcher's own
// log file): called with each call's format and arguments. Null for none.
using TraceSink = void (*)(void* context, const char* format, va_list args);
void SetTraceSink(TraceSink sink, void* context);

// While one lives, TraceMessage writes nothing, to the viewer or to the sink. A plan asks the
// run's own rules and searches beforehand: their lines belong to the decisions the run takes.
class CTraceSilence {
  public:
    CTraceSilence();
    ~CTraceSilence();
    CTraceSilence(const CTraceSilence&) = delete;
    CTraceSilence& operator=(const CTraceSilence&) = delete;
};
