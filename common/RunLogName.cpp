// The names of a run's files.
#include "common/RunLogName.h"

#include <cctype>

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Skips "_" and the digits after it at `p`, with `word` between them ("_row3"); false, leaving
// `p`, when they are not there.
bool SkipNumbered(const char*& p, const char* word) {
    const char* q = p;
    if (*q++ != '_')
        return false;
    for (; *word; ++word, ++q) {
        if (std::tolower(static_cast<unsigned char>(*q)) != *word)
            return false;
    }
    if (!IsDigit(*q))
        return false;
    while (IsDigit(*q))
        ++q;
    p = q;
    return true;
}

} // namespace

// Builds the file names by fixed formats, zero-padded to the eight and six digits that RunLogRun
// expects. `what` is joined without a separator, so it brings its own underscore or dot.
CString RunFileName(const RunStamp& stamp, const char* what) {
    CString name;
    name.Format("ScrivoSetup_%04d%02d%02d_%02d%02d%02d_%lu%s", stamp.year, stamp.month, stamp.day,
                stamp.hour, stamp.minute, stamp.second, stamp.pid, what);
    return name;
}

CString RowInstallLogSuffix(int row) {
    CString suffix;
    suffix.Format("_row%d_install.log", row);
    return suffix;
}

CString RowRemovalLogSuffix(int row) {
    CString suffix;
    suffix.Format("_row%d_removal.log", row);
    return suffix;
}

bool IsRunFileEnding(const char* ending) {
    const char* p = ending;
    SkipNumbered(p, "");
    if (EqualsIgnoringAsciiCase(p, ".log") || EqualsIgnoringAsciiCase(p, BABEL_REMOVAL_LOG_SUFFIX))
        return true;
    return SkipNumbered(p, "row") && (EqualsIgnoringAsciiCase(p, "_removal.log") ||
                                      EqualsIgnoringAsciiCase(p, "_install.log"));
}
