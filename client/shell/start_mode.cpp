#include "start_mode.h"

#include "platform/text.h"

int StartModeFromCommandLine(const std::wstring& commandLine) {
  std::wstring trimmed = platform::TrimLeft(platform::TrimRight(commandLine));
  return trimmed == L"-hh" ? 1 : 0;
}
