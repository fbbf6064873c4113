#pragma once
// Files the tests use lie beside the test program, wherever the build tree is.
#include <string>

#include "platform/app.h"
#include "platform/text.h"

inline std::string BesideProgram(const char* name) { return platform::WideToUtf8(platform::GetProgramFolder()) + name; }
