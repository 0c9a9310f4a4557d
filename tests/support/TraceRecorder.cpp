// Records each TraceMessage text, formatted as the channel would send it (at most 500
// characters), and hands each call to the sink as the channel does.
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
    if (g_sink) {
        va_list sinkArgs;
        va_start(sinkArgs, format);
        g_sink(g_sinkContext, format, sinkArgs);
        va_end(sinkArgs);
    }
    char buffer[501];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Texts().emplace_back(buffer);
    return 0;
}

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
