#pragma once
// Text conversions at the program's boundaries. Wide strings (std::wstring) are the program's
// own text; UTF-8 is used for HTTP bodies, zip names and module texts; the "ANSI code page" is
// GBK (code page 936).
#include <string>
#include <string_view>

namespace platform {

// UTF-8 <-> wide. Invalid UTF-8 sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
bool IsValidUtf8(std::string_view bytes);

// Code page 936 (GBK) <-> wide. Characters that GBK cannot represent become '?'; invalid input
// bytes become U+FFFD.
std::wstring AnsiToWide(std::string_view gbk);
std::string WideToAnsi(std::wstring_view wide);

// Trim characters for which iswspace() is true.
std::wstring TrimRight(std::wstring s);
std::wstring TrimLeft(std::wstring s);

}  // namespace platform
