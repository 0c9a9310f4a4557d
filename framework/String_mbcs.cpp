// CString's comparison without regard to case in the ANSI code page, multibyte-aware, through
// the C runtime of Windows.
#include "framework/String.h"

#include <mbstring.h>

int CString::CompareNoCase(const char* other) const {
    return _mbsicmp(reinterpret_cast<const unsigned char*>(m_pData),
                    reinterpret_cast<const unsigned char*>(other));
}
