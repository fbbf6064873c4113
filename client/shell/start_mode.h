#pragma once
#include <string>

// How the client starts: shown, or hidden until the tray icon or the boss key shows it.
enum class StartMode { Normal, Hidden };

// Hidden for "-hh" after trimming blanks at both ends (exact and case-sensitive), else normal.
StartMode StartModeFromCommandLine(const std::wstring& commandLine);
