// TraceMessage: printf-style diagnostic lines to an optional trace viewer window.
//
// Declared without <windows.h> so that pure logic can trace; the programs link Trace.cpp, the
// native tests a recorder.
#pragma once

// Always answers 0. The text goes out only when a viewer runs and wants it.
int TraceMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A second destination of every trace text, whether or not a viewer runs (the launcher's own
// log file): called with each text as the viewer gets it, in the same order. Null for none.
using TraceSink = void (*)(void* context, const char* text);
void SetTraceSink(TraceSink sink, void* context);

// A report text waits while a line is left open for a continuation (common/TraceOrder.h); when
// the process ends, the line that was never continued is ended and the reports go out.
void TraceEndOpenLine();

// While one lives, TraceMessage writes nothing, to the viewer or to the sink. A plan asks the
// run's own rules and searches beforehand: their lines belong to the decisions the run takes.
class CTraceSilence {
  public:
    CTraceSilence();
    ~CTraceSilence();
    CTraceSilence(const CTraceSilence&) = delete;
    CTraceSilence& operator=(const CTraceSilence&) = delete;
};
