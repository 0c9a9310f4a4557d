// The platform-free part of CString: storage, formatting, replacement and buffer access.
#include "framework/String.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// Strings without a block of their own all share this one terminator, and a capacity of 0 marks
// that state: such a pointer must not be freed or reallocated. Assignments, appends and formatting
// get room through Reserve and finish in SetLength, which records the length and writes the
// terminator.
char CString::s_empty[1] = {'\0'};

void OutOfMemory() {
    std::abort();
}

CString::CString(const char* text) {
    Assign(text, Measure(text));
}

CString::CString(const char* text, int length) {
    Assign(text, length);
}

CString::CString(const CString& other) {
    Assign(other.m_pData, other.m_nLength);
}

// The source falls back to the shared empty text with capacity 0, so its destructor frees nothing.
CString::CString(CString&& other) noexcept
    : m_pData(std::exchange(other.m_pData, s_empty)), m_nLength(std::exchange(other.m_nLength, 0)),
      m_nCapacity(std::exchange(other.m_nCapacity, 0)) {}

CString::~CString() {
    if (m_nCapacity)
        std::free(m_pData);
}

CString& CString::operator=(const CString& other) {
    if (this != &other)
        Assign(other.m_pData, other.m_nLength);
    return *this;
}

// Swapping hands the old block to `other`, which frees it later. Assign, Append and Replace rely
// on this: their local string releases the old block on return.
CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        std::swap(m_pData, other.m_pData);
        std::swap(m_nLength, other.m_nLength);
        std::swap(m_nCapacity, other.m_nCapacity);
    }
    return *this;
}

bool CString::operator==(const char* other) const {
    return std::strcmp(m_pData, other ? other : "") == 0;
}

CString& CString::operator=(const char* text) {
    Assign(text, Measure(text));
    return *this;
}

CString& CString::operator+=(const char* more) {
    Append(more, Measure(more));
    return *this;
}

CString& CString::operator+=(char c) {
    Append(&c, 1);
    return *this;
}

// Null counts as empty text, so assigning or appending null reads nothing.
int CString::Measure(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

// From capacity 100, a request for 101 allocates room for 150 and a request for 200 exactly 200.
// One more byte holds the terminator, which capacity does not count.
void CString::Reserve(int capacity) {
    if (capacity <= m_nCapacity)
        return;
    // Growth by half again keeps a run of appends linear.
    const int grown = m_nCapacity + m_nCapacity / 2;
    const int target = capacity > grown ? capacity : grown;
    // The shared empty text is not a heap block, so the first allocation passes null to realloc.
    void* block = std::realloc(m_nCapacity ? m_pData : nullptr, static_cast<size_t>(target) + 1);
    if (!block)
        OutOfMemory();
    if (!m_nCapacity)
        static_cast<char*>(block)[0] = '\0';
    m_pData = static_cast<char*>(block);
    m_nCapacity = target;
}

void CString::Empty() {
    SetLength(0);
}

// An empty string without a block stays on the shared text and allocates nothing.
void CString::SetLength(int length) {
    if (length == 0 && !m_nCapacity)
        return;
    Reserve(length);
    m_nLength = length;
    m_pData[length] = '\0';
}

void CString::Assign(const char* text, int length) {
    // `text` may point into this string's own block; memmove keeps it intact while it shrinks.
    if (length > m_nCapacity) {
        // The new block is filled while the old one still exists, since `text` may lie inside it.
        CString copy;
        copy.Reserve(length);
        std::memcpy(copy.m_pData, text, static_cast<size_t>(length));
        copy.SetLength(length);
        *this = std::move(copy);
        return;
    }
    if (length)
        std::memmove(m_pData, text, static_cast<size_t>(length));
    SetLength(length);
}

void CString::Append(const char* text, int length) {
    if (length == 0)
        return;
    // Both halves are copied before the old block goes, so a string can be appended to itself.
    if (m_nLength + length > m_nCapacity) {
        CString joined;
        joined.Reserve(m_nLength + length);
        std::memcpy(joined.m_pData, m_pData, static_cast<size_t>(m_nLength));
        std::memcpy(joined.m_pData + m_nLength, text, static_cast<size_t>(length));
        joined.SetLength(m_nLength + length);
        *this = std::move(joined);
        return;
    }
    std::memmove(m_pData + m_nLength, text, static_cast<size_t>(length));
    SetLength(m_nLength + length);
}

// The search runs over the original text and never over inserted text: replacing "a" by "aa" in
// "aba" gives "aabaa" and answers 2. An empty `from` would match forever without advancing, hence
// the early return.
int CString::Replace(const char* from, const char* to) {
    const int fromLength = Measure(from);
    if (fromLength == 0)
        return 0;
    const int toLength = Measure(to);
    CString result;
    int count = 0;
    const char* rest = m_pData;
    for (const char* hit = std::strstr(rest, from); hit; hit = std::strstr(rest, from)) {
        result.Append(rest, static_cast<int>(hit - rest));
        result.Append(to, toLength);
        rest = hit + fromLength;
        ++count;
    }
    if (count) {
        result.Append(rest, Measure(rest));
        *this = std::move(result);
    }
    return count;
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
    // Measuring uses up an argument list, so it works on a copy and leaves `args` for the real
    // formatting.
    va_list measure;
    va_copy(measure, args);
#ifdef _WIN32
    // msvcrt's own formatter: _vscprintf measures, and _vsnprintf fills the exact room.
    const int length = _vscprintf(format, measure);
#else
    const int length = std::vsnprintf(nullptr, 0, format, measure);
#endif
    va_end(measure);
    // The formatter reports an error with a negative length; the string then ends up empty.
    if (length < 0) {
        Empty();
        return;
    }
    Reserve(length);
#ifdef _WIN32
    _vsnprintf(m_pData, static_cast<size_t>(length) + 1, format, args);
#else
    std::vsnprintf(m_pData, static_cast<size_t>(length) + 1, format, args);
#endif
    SetLength(length);
}

// The zero fill keeps the buffer terminated even if the caller writes less than announced. With
// length 4 and minLength 10 it clears bytes 4 to 10.
char* CString::GetBuffer(int minLength) {
    if (minLength > m_nLength) {
        Reserve(minLength);
        std::memset(m_pData + m_nLength, 0, static_cast<size_t>(minLength - m_nLength) + 1);
    }
    return m_pData;
}

// The length ends at the first zero byte, so characters after it are dropped.
void CString::ReleaseBuffer() {
    SetLength(Measure(m_pData));
}

bool EqualsIgnoringAsciiCase(const char* left, const char* right) {
    for (; *left && *right; ++left, ++right) {
        if (std::tolower(static_cast<unsigned char>(*left)) !=
            std::tolower(static_cast<unsigned char>(*right)))
            return false;
    }
    // Equal only if both texts ended together: "ab" against "abc" compares the terminator with 'c'
    // and fails.
    return *left == *right;
}
