// The Win32 part of CString: string resources and the ANSI code page's case-insensitive order.
#include "framework/String.h"

#include <windows.h>
#include <mbstring.h>

bool CString::Load(unsigned id) {
    // With a zero buffer size LoadStringW hands out the resource text itself, of any length; it
    // is converted to the ANSI code page as the narrow interfaces would.
    const wchar_t* resource = nullptr;
    const int length =
        LoadStringW(GetModuleHandleA(nullptr), id, reinterpret_cast<wchar_t*>(&resource), 0);
    m_text.clear();
    if (length <= 0 || resource == nullptr)
        return false;
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, resource, length, nullptr, 0, nullptr, nullptr);
    m_text.resize(static_cast<size_t>(bytes));
    WideCharToMultiByte(CP_ACP, 0, resource, length, &m_text[0], bytes, nullptr, nullptr);
    return true;
}

int CString::CompareNoCase(const char* other) const {
    return _mbsicmp(reinterpret_cast<const unsigned char*>(m_text.c_str()),
                    reinterpret_cast<const unsigned char*>(other));
}
