#pragma once
// The list of things an installation leaves behind, for the uninstaller.
#include <string>
#include <vector>

// One uninstall record: a path or a name, and what it is.
struct __UNISTINFO {
  std::wstring text;
  int type = 0;
};

namespace installer {

// Record types.
enum UninstallType : int {
  kRecordFile = 3,            // full path of a file the installer created
  kRecordFolder = 4,          // full path of a folder the installer created or uses
  kRecordGameName = 5,        // the game's display name
  kRecordPinnedLink = 6,      // file name of the link pinned to the taskbar
  kRecordGameWord = 7,        // the game word
  kRecordUserId = 8,          // the user id from the installer's file name
  kRecordRegistryKey = 9,     // name of the uninstall registry subkey
  kRecordInstallFolder = 10,  // name of the install sub-folder
};

class UninstallRecordList {
 public:
  // Appends a record; a record with empty text is not added. Nothing is merged.
  void Add(const std::wstring& text, int type) {
    if (!text.empty()) records_.push_back(__UNISTINFO{text, type});
  }
  const std::vector<__UNISTINFO>& records() const { return records_; }

 private:
  std::vector<__UNISTINFO> records_;
};

}  // namespace installer
