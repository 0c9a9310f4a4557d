// Records each TraceMessage text, formatted as the channel would send it (at most 500
// characters), and hands each text to the sink as the channel does.
#include "tests/support/TraceRecorder.h"

#include <cstdarg>
#include <cstdio>

#include "common/Trace.h"

namespace {
TraceSink g_sink = nullptr;
void* g_sinkContext = nullptr;
int g_silences = 0;

std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
}
} // namespace

void SetTraceSink(TraceSink sink, void* context) {
    g_sink = sink;
    g_sinkContext = context;
}

CTraceSilence::CTraceSilence() {
    ++g_silences;
}

CTraceSilence::~CTraceSilence() {
    --g_silences;
}

int TraceMessage(const char* format, ...) {
    if (g_silences > 0)
        return 0;
    char buffer[501];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (g_sink)
        g_sink(g_sinkContext, buffer);
    Texts().emplace_back(buffer);
    return 0;
}

// The recorder keeps each call's text as it came.
void TraceEndOpenLine() {}

const std::vector<std::string>& TracedTexts() {
    return Texts();
}

std::string TracedOutput() {
    std::string all;
    for (const std::string& text : Texts())
        all += text;
    return all;
}

void ClearTrace() {
    Texts().clear();
}
