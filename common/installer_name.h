#pragma once
// The installer's file name carries the player's ids: "abc_123.exe" gives the user id "abc" and
// the second user id "123".
#include <string>

struct InstallerNameIds {
  std::wstring userId;
  std::wstring secondUserId;
};

// Cuts the name before its last "." and then at its first "_": the text before the "_" is the
// user id, everything after it the second user id. Without "_" the whole (cut) name is the user
// id and the second user id is empty.
InstallerNameIds SplitInstallerName(const std::wstring& fileName);
