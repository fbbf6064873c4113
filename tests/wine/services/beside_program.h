#pragma once
// Files the tests use lie beside the test program, wherever the build tree is.
#include <string>

#include "platform/app.h"
#include "platform/text.h"

inline std::string BesideProgram(const char* name) {
  const std::wstring self = platform::GetModuleFileName();
  return platform::WideToUtf8(self.substr(0, self.find_last_of(L"\\/") + 1)) + name;
}
