// CString: the counted, growable ANSI string used throughout both programs.
//
// The text core is plain C++ so that pure logic can be built and tested natively; loading by
// resource number and the code-page-aware comparison live in String_win32.cpp. The text lives
// in one block from the C runtime's heap; a string that cannot grow ends the process (see
// OutOfMemory), as a failed allocation does everywhere in the programs but where a result
// reports it.
#pragma once

#include <cstdarg>

class CString {
  public:
    CString() = default;
    CString(const char* text);
    CString(const char* text, int length);
    CString(const CString& other);
    CString(CString&& other) noexcept;
    ~CString();
    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;

    int GetLength() const { return m_nLength; }
    bool IsEmpty() const { return m_nLength == 0; }
    void Empty();
    const char* c_str() const { return m_pData; }
    operator const char*() const { return m_pData; }
    char operator[](int index) const { return m_pData[index]; }
    bool operator==(const char* other) const;

    CString& operator=(const char* text);
    CString& operator+=(const char* more);
    CString& operator+=(char c);

    // Replaces every occurrence of `from` by `to`; answers the number of replacements.
    int Replace(const char* from, const char* to);

    // printf-style formatting into the string, by the C runtime's formatter (on Windows the
    // system's msvcrt: the format attribute checks its conversions).
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

    // Hands out a writable buffer of at least minLength characters plus a terminator; the caller
    // then calls ReleaseBuffer so the string takes the length of the text left in the buffer.
    char* GetBuffer(int minLength);
    void ReleaseBuffer();

    // Win32 only (String_win32.cpp).
    // Loads string resource `id` of the program; false, with the string emptied, when missing.
    bool Load(unsigned id);
    // Case-insensitive comparison in the ANSI code page (multibyte-aware), _mbsicmp's
    // (String_mbcs.cpp); in the native build (String_native.cpp), of ASCII letters.
    int CompareNoCase(const char* other) const;

  private:
    static int Measure(const char* text);
    // Makes room for `capacity` characters plus the terminator, keeping the text.
    void Reserve(int capacity);
    // Takes `length` characters, terminated; the characters themselves are the caller's.
    void SetLength(int length);
    void Assign(const char* text, int length);
    void Append(const char* text, int length);

    static char s_empty[1];
    // Points at s_empty (never written but for its terminator) until the first allocation.
    char* m_pData = s_empty;
    int m_nLength = 0;
    int m_nCapacity = 0;
};

// Whether two texts are equal with ASCII letters compared without regard to case: for the
// switches, names and codes the programs read, which are ASCII.
bool EqualsIgnoringAsciiCase(const char* left, const char* right);

// Ends the process after an allocation that must not fail did: nothing in the programs throws.
[[noreturn]] void OutOfMemory();
