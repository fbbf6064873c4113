/*
 * Maps the command line, trimmed at both ends, to a Normal or Hidden start.
 */
#include "start_mode.h"

#include "platform/text.h"

StartMode StartModeFromCommandLine(const std::wstring& commandLine) {
  std::wstring trimmed = platform::TrimLeft(platform::TrimRight(commandLine));
  return trimmed == L"-hh" ? StartMode::Hidden : StartMode::Normal;
}
