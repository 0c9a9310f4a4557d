// CString: the counted, growable ANSI string used throughout both programs.
//
// The text core is plain C++ so that pure logic can be built and tested natively; loading by
// resource number and the code-page-aware comparison live in String_win32.cpp.
#pragma once

#include <cstdarg>
#include <string>

class CString {
  public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(const char* text, int length) : m_text(text, static_cast<size_t>(length)) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char* c_str() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }
    char operator[](int index) const { return m_text[static_cast<size_t>(index)]; }
    bool operator==(const char* other) const { return m_text == (other ? other : ""); }

    CString& operator=(const char* text) {
        m_text = text ? text : "";
        return *this;
    }
    CString& operator+=(const char* more) {
        m_text += more ? more : "";
        return *this;
    }
    CString& operator+=(char c) {
        m_text += c;
        return *this;
    }

    // Replaces every occurrence of `from` by `to`; answers the number of replacements.
    int Replace(const char* from, const char* to);

    // printf-style formatting into the string.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

    // Hands out a writable buffer of at least minLength characters plus a terminator; the caller
    // then calls ReleaseBuffer so the string takes the length of the text left in the buffer.
    char* GetBuffer(int minLength);
    void ReleaseBuffer();

    // Win32 only (String_win32.cpp).
    // Loads string resource `id` of the program; false, with the string emptied, when missing.
    bool Load(unsigned id);
    // Case-insensitive comparison in the ANSI code page (multibyte-aware), like _mbsicmp.
    int CompareNoCase(const char* other) const;

  private:
    std::string m_text;
};
