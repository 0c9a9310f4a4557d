// The platform-free part of CString: formatting, replacement and buffer access.
#include "framework/String.h"

#include <cstdio>
#include <cstring>

int CString::Replace(const char* from, const char* to) {
    const size_t fromLength = std::strlen(from);
    if (fromLength == 0)
        return 0;
    const size_t toLength = std::strlen(to);
    int count = 0;
    for (size_t pos = m_text.find(from); pos != std::string::npos;
         pos = m_text.find(from, pos + toLength)) {
        m_text.replace(pos, fromLength, to);
        ++count;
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
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        m_text.clear();
        return;
    }
    m_text.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(&m_text[0], m_text.size(), format, args);
    m_text.resize(static_cast<size_t>(length));
}

char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength), '\0');
    return &m_text[0];
}

void CString::ReleaseBuffer() {
    m_text.resize(std::strlen(m_text.c_str()));
}
