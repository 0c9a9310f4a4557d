// The trace recorder that unit tests link in place of the trace channel.
#pragma once

#include <string>
#include <vector>

// Every text traced since the last ClearTrace, one entry per TraceMessage call.
const std::vector<std::string>& TracedTexts();
// All traced texts joined, as a viewer would show them.
std::string TracedOutput();
void ClearTrace();
