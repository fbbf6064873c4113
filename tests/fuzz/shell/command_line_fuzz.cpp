// The client's start mode from its command line (the program's arguments joined with blanks).
// Properties:
//  - the mode is 0 or 1, and 1 only when "-hh" with blanks around it is all there is;
//  - blanks added at either end never change the mode;
//  - the switch in capitals, after a "/", or followed by any further text is a normal start.
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>

#include "platform/text.h"
#include "shell/start_mode.h"

namespace {

std::wstring WithoutBlanks(const std::wstring& s) {
  std::wstring out;
  for (wchar_t c : s) {
    if (!std::iswspace(static_cast<wint_t>(c))) out += c;
  }
  return out;
}

std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return s;
}

void Check(const std::wstring& line) {
  const StartMode mode = StartModeFromCommandLine(line);
  if (mode != StartMode::Normal && mode != StartMode::Hidden) std::abort();
  if (mode == StartMode::Hidden && (WithoutBlanks(line) != L"-hh" || line.find(L"-hh") == std::wstring::npos)) std::abort();
  for (const wchar_t* blank : {L" ", L"\t", L"\r\n", L"\v\f"}) {
    if (StartModeFromCommandLine(blank + line) != mode || StartModeFromCommandLine(line + blank) != mode) {
      std::abort();
    }
  }
  if (StartModeFromCommandLine(Upper(line)) != StartMode::Normal) std::abort();
  if (StartModeFromCommandLine(L"/" + line) != StartMode::Normal || StartModeFromCommandLine(line + L"x") != StartMode::Normal) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The arguments arrive as UTF-8, one per zero byte, and are joined with blanks.
  std::wstring line;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      if (start != 0) line += L' ';
      line += platform::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data) + start, i - start));
      start = i + 1;
    }
  }
  Check(line);
  return 0;
}
