// ANSI, UTF-8 and wide text, converted by the system.
#include "common/WideText.h"

#include <new>

namespace {

// Converts in two steps, first asking the system for the length and then filling a buffer of that
// size; ANSI and UTF-8 reach each other through wide text. A failed conversion gives an empty
// string, so that null is left to mean no memory.
std::unique_ptr<wchar_t[]> ToWide(UINT codePage, const char* text) {
    const int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[length > 0 ? length : 1]);
    if (wide && (length <= 0 || !MultiByteToWideChar(codePage, 0, text, -1, wide.get(), length)))
        wide[0] = L'\0';
    return wide;
}

CString FromWide(UINT codePage, const wchar_t* wide) {
    const int length = WideCharToMultiByte(codePage, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    CString text;
    // The length counts the terminating NUL: 1 is an empty text and 0 a failure, and both give an
    // empty string.
    if (length <= 1)
        return text;
    WideCharToMultiByte(codePage, 0, wide, -1, text.GetBuffer(length), length, nullptr, nullptr);
    text.ReleaseBuffer();
    return text;
}

} // namespace

std::unique_ptr<wchar_t[]> Utf8ToWide(const char* utf8) {
    return ToWide(CP_UTF8, utf8);
}

std::unique_ptr<wchar_t[]> AnsiToWide(const char* ansi) {
    return ToWide(CP_ACP, ansi);
}

CString WideToUtf8(const wchar_t* wide) {
    return FromWide(CP_UTF8, wide);
}

CString Utf8ToAnsi(const char* utf8) {
    const std::unique_ptr<wchar_t[]> wide = Utf8ToWide(utf8);
    // Without memory for the wide text, the bytes come back unconverted.
    return wide ? FromWide(CP_ACP, wide.get()) : CString(utf8);
}

CString AnsiToUtf8(const char* ansi) {
    const std::unique_ptr<wchar_t[]> wide = ToWide(CP_ACP, ansi);
    return wide ? FromWide(CP_UTF8, wide.get()) : CString(ansi);
}
