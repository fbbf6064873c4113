#pragma once
#include <string>
#include <utility>

// Cuts an installer's file name into the user id and the second user id: the extension goes
// (everything from the last '.'), then the text before the first '_' is the user id and the text
// after it the second user id. Without '_' the whole rest is the user id.
std::pair<std::wstring, std::wstring> SplitInstallerName(const std::wstring& fileName);
