// CString's comparison without regard to case in the native build, where the C runtime's
// multibyte comparison of the ANSI code page is not there: ASCII letters compare without regard
// to case, every other byte as it is (the words compared, the marker files' languages, are ASCII).
#include "framework/String.h"

#include <cctype>

int CString::CompareNoCase(const char* other) const {
    const unsigned char* left = reinterpret_cast<const unsigned char*>(m_pData);
    const unsigned char* right = reinterpret_cast<const unsigned char*>(other);
    for (;; ++left, ++right) {
        const int difference = std::tolower(*left) - std::tolower(*right);
        if (difference != 0 || *left == '\0')
            return difference;
    }
}
