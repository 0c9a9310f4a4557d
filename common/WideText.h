// Conversions between the programs' ANSI text, UTF-8 and the system's wide text. The launcher
// keeps the paths it reads from the Unicode command line in UTF-8 and hands them to the system
// as wide text, so that any name Windows allows works; its trace texts stay ANSI.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/String.h"

// Null only when there is no memory.
std::unique_ptr<wchar_t[]> Utf8ToWide(const char* utf8);
std::unique_ptr<wchar_t[]> AnsiToWide(const char* ansi);
CString WideToUtf8(const wchar_t* wide);
// For a trace text: a character that the ANSI code page lacks becomes '?'.
CString Utf8ToAnsi(const char* utf8);
CString AnsiToUtf8(const char* ansi);
