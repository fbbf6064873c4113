#pragma once
// The full path of a loaded module.
#include <string>

#include "win32/win32_sdk.h"

namespace platform::win32 {

// The path of `module` (nullptr: the program); empty when it cannot be had.
std::wstring ModuleFileName(::HMODULE module);

}  // namespace platform::win32
