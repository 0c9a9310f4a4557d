// Names of the launcher's log files, the choice of the old ones, the refusal of a linked file.
#include "common/LogFiles.h"

#include <cctype>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kPrefix = "ScrivoSetup_";
constexpr const char* kExtension = ".log";
// The start of a run's sort key that is its start time, "YYYYMMDD_HHMMSS".
constexpr size_t kStampLength = 15;
// The digits of a process id in a run's sort key: every 32-bit number fits.
constexpr int kPidDigits = 10;

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Skips exactly `count` digits at `p`; false when they are not there.
bool SkipDigits(const char*& p, int count) {
    for (int i = 0; i < count; ++i, ++p) {
        if (!IsDigit(*p))
            return false;
    }
    return true;
}

} // namespace

CString RunLogName(const RunStamp& stamp, int attempt) {
    CString what;
    if (attempt > 0)
        what.Format("_%d", attempt);
    what += kExtension;
    return RunFileName(stamp, what);
}

bool RunLogRun(const char* name, CString& run) {
    const size_t prefix = std::strlen(kPrefix);
    if (std::strncmp(name, kPrefix, prefix) != 0)
        return false;
    const char* p = name + prefix;
    const char* const stamp = p;
    if (!SkipDigits(p, 8) || *p++ != '_' || !SkipDigits(p, 6) || *p++ != '_')
        return false;
    const char* const pid = p;
    while (IsDigit(*p))
        ++p;
    const int pidDigits = static_cast<int>(p - pid);
    if (pidDigits == 0 || pidDigits > kPidDigits)
        return false;
    if (!IsRunFileEnding(p))
        return false;
    run = CString(stamp, static_cast<int>(pid - stamp));
    for (int i = pidDigits; i < kPidDigits; ++i)
        run += '0';
    run += CString(pid, pidDigits);
    return true;
}

CString OldestKeptRun(const COwnedPtrArray<CString>& names, int kept) {
    // The runs, newest first, one at a time: the newest older than the one counted before.
    CString counted;
    for (int count = 0; count <= kept; ++count) {
        CString next;
        for (int i = 0; i < names.GetSize(); ++i) {
            CString run;
            if (names.GetAt(i) && RunLogRun(*names.GetAt(i), run) &&
                (count == 0 || std::strcmp(run, counted) < 0) &&
                (next.IsEmpty() || std::strcmp(run, next) > 0))
                next = run;
        }
        if (next.IsEmpty())
            return CString();
        // A run older than the kept ones: their oldest is the answer.
        if (count == kept)
            return counted;
        counted = next;
    }
    return CString();
}

void ChooseOldRunLogs(const COwnedPtrArray<CString>& names, const char* own, int kept,
                      COwnedPtrArray<CString>& old) {
    CString ownRun;
    if (!RunLogRun(own, ownRun))
        return;
    COwnedPtrArray<CString> counted;
    for (int i = 0; i < names.GetSize(); ++i) {
        CString run;
        const CString* name = names.GetAt(i);
        if (name && RunLogRun(*name, run) && !(run == ownRun) &&
            std::strncmp(run, ownRun, kStampLength) <= 0)
            counted.Add(std::make_unique<CString>(*name));
    }
    const CString oldest = OldestKeptRun(counted, kept);
    if (oldest.IsEmpty())
        return;
    for (int i = 0; i < counted.GetSize(); ++i) {
        CString run;
        // Every counted name was read as a run's above.
        (void)RunLogRun(*counted.GetAt(i), run);
        if (std::strcmp(run, oldest) < 0)
            old.Add(std::make_unique<CString>(*counted.GetAt(i)));
    }
}

bool NamesADevice(const char* path) {
    if (std::strncmp(path, "\\\\.\\", 4) != 0 && std::strncmp(path, "\\\\?\\", 4) != 0)
        return false;
    const char* const rest = path + 4;
    const bool drive =
        std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':' && rest[2] == '\\';
    const bool share = std::strlen(rest) >= 4 && EqualsIgnoringAsciiCase(CString(rest, 4), "UNC\\");
    return !drive && !share;
}

namespace {

// A resolved path without the prefix of the long form: "\\?\C:\x" is "C:\x", "\\?\UNC\s\x"
// is "\\s\x".
CString WithoutLongPrefix(const char* path) {
    if (std::strncmp(path, "\\\\?\\UNC\\", 8) == 0) {
        CString share("\\\\");
        share += path + 8;
        return share;
    }
    if (std::strncmp(path, "\\\\?\\", 4) == 0)
        return CString(path + 4);
    return CString(path);
}

} // namespace

bool IsResolvedPathOf(const char* resolved, const char* resolvedFolder, const char* name) {
    CString expected = WithoutLongPrefix(resolvedFolder);
    if (expected.IsEmpty() || !*name)
        return false;
    if (expected[expected.GetLength() - 1] != '\\')
        expected += '\\';
    expected += name;
    return EqualsIgnoringAsciiCase(WithoutLongPrefix(resolved), expected);
}

LogFileRefusal RefusalOfOpenedLog(unsigned long attributes, unsigned long links) {
    if (attributes & LOG_ATTRIBUTE_REPARSE_POINT)
        return LogFileRefusal::ReparsePoint;
    if (attributes & LOG_ATTRIBUTE_DIRECTORY)
        return LogFileRefusal::Folder;
    return links > 1 ? LogFileRefusal::HardLinks : LogFileRefusal::None;
}

const char* LogFileRefusalText(LogFileRefusal refusal) {
    // In the order of LogFileRefusal.
    static constexpr const char* kTexts[] = {
        "",
        "it is a symbolic link, a junction or another reparse point",
        "it is a folder",
        "it has more than one hard link",
        "it is a device, not a file",
        "it resolves to another file, through a link",
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] ==
                      static_cast<size_t>(LogFileRefusal::Elsewhere) + 1,
                  "a text for each refusal");
    return kTexts[static_cast<int>(refusal)];
}
