// Version texts and key-path climbing for the Windows Installer access.
#include "detection/InstallerParsing.h"

#include <climits>
#include <cstring>

namespace {

// The value of the leading decimal digits after optional blanks and sign, like atoi; 0 when
// there are none. Values beyond int saturate instead of overflowing.
int LeadingNumber(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace

bool ParseProductVersion(const char* text, int& major, int& minor, int& build) {
    const char* firstDot = std::strchr(text, '.');
    if (!firstDot)
        return false;
    major = LeadingNumber(text);
    const char* secondDot = std::strchr(firstDot + 1, '.');
    if (!secondDot || secondDot == firstDot + 1)
        return false;
    minor = LeadingNumber(firstDot + 1);
    build = 0;
    if (secondDot[1] != '\0')
        build = LeadingNumber(secondDot + 1);
    return true;
}

bool ClimbFromKeyPath(const char* path, int nLevels, CString& out,
                      const IsExistingFile& isExistingFile) {
    out.Empty();
    if (!path)
        return false;
    const int length = static_cast<int>(std::strlen(path));
    if (length < 4)
        return false;

    // e: the last character of the key path's folder.
    int e;
    if (path[length - 1] == '\\') {
        e = length - 2;
    } else {
        const char* lastSeparator = std::strrchr(path, '\\');
        const int separatorIndex = lastSeparator ? static_cast<int>(lastSeparator - path) : -1;
        const char* lastElement = path + separatorIndex + 1;
        const bool hasDot = std::strchr(lastElement, '.') != nullptr;
        if (hasDot && separatorIndex > 0) {
            e = separatorIndex - 1;
        } else {
            e = length - 1;
            if (!hasDot && isExistingFile(path)) {
                if (separatorIndex <= 0)
                    return false;
                e = separatorIndex - 1;
            }
        }
    }
    if (e <= 0)
        return false;

    // Each level ends just left of a backslash.
    for (int count = 0; count != nLevels;) {
        if (path[e] == '\\')
            ++count;
        if (--e == 0)
            return false;
    }
    out = CString(path, e + 1);
    return true;
}
