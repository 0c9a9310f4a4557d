// Records each TraceMessage text, formatted as the channel would send it (at most 500
// characters).
#include "tests/support/TraceRecorder.h"

#include <cstdarg>
#include <cstdio>

#include "common/Trace.h"

namespace {
std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
}
} // namespace

int TraceMessage(const char* format, ...) {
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
