/*
 * Converts ANSI text to UTF-8 by way of UTF-16, asking Windows for the length first and converting
 * second.
 */
#include "tools/traceview/Encoding.h"

#include <windows.h>

std::wstring AnsiToWide(const std::string& text) {
    // A length of 0 is an error to MultiByteToWideChar, so empty text is answered here.
    if (text.empty())
        return std::wstring();
    // With an explicit length no terminator is counted and embedded zero bytes are kept.
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, &wide[0], length);
    return wide;
}

std::string AnsiToUtf8(const std::string& text) {
    const std::wstring wide = AnsiToWide(text);
    if (wide.empty())
        return std::string();
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &utf8[0], length, nullptr, nullptr);
    return utf8;
}
