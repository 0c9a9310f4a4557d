// The programs' texts are in the ANSI code page, as they wrote them; the viewer's logs are UTF-8.
#pragma once

#include <string>

std::string AnsiToUtf8(const std::string& text);
std::wstring AnsiToWide(const std::string& text);
