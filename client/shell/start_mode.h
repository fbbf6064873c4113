#pragma once
#include <string>

// 1 for a hidden start ("-hh" after trimming blanks at both ends, exact and case-sensitive),
// 0 for a normal start.
int StartModeFromCommandLine(const std::wstring& commandLine);
