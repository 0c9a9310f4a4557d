// The Win32 part of CString: string resources.
#include "framework/String.h"

#include <windows.h>

bool CString::Load(unsigned id) {
    // With a zero buffer size LoadStringW hands out the resource text itself, of any length; it
    // is converted to the ANSI code page as the narrow interfaces would.
    const wchar_t* resource = nullptr;
    const int length =
        LoadStringW(GetModuleHandleA(nullptr), id, reinterpret_cast<wchar_t*>(&resource), 0);
    Empty();
    if (length <= 0 || resource == nullptr)
        return false;
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, resource, length, nullptr, 0, nullptr, nullptr);
    WideCharToMultiByte(CP_ACP, 0, resource, length, GetBuffer(bytes), bytes, nullptr, nullptr);
    SetLength(bytes);
    return true;
}
