// Splitting a command line into its arguments: the same rules on every platform.
#include "platform/process.h"

namespace platform {

std::vector<std::wstring> SplitCommandLine(const std::wstring& args) {
  std::vector<std::wstring> out;
  std::wstring cur;
  bool inArg = false;
  bool quoted = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    wchar_t c = args[i];
    // A backslash right before a quote yields a literal quote; any other backslash is kept as it
    // is.
    if (c == L'\\' && i + 1 < args.size() && args[i + 1] == L'"') {
      cur += L'"';
      inArg = true;
      ++i;
    } else if (c == L'"') {
      quoted = !quoted;
      inArg = true;
    } else if (!quoted && (c == L' ' || c == L'\t')) {
      if (inArg) out.push_back(std::move(cur));
      cur.clear();
      inArg = false;
    } else {
      cur += c;
      inArg = true;
    }
  }
  if (inArg) out.push_back(std::move(cur));
  return out;
}

}  // namespace platform
