#pragma once
// Windows refuses to delete the file of a running program, and a folder that is a process's
// current folder, but lets a running program's file be renamed: before the uninstaller removes the
// install folder it moves its own file out of it and leaves it as its current folder.
#include <string>

namespace unists {

// Makes `folder` removable as far as this program holds it: when the running program's own file
// lies in it (or below), moves that file into a temporary folder of its own, first removing what
// earlier runs left in theirs; when the current folder is it (or below), the current folder
// becomes the temporary one. True when the program holds nothing in `folder` any more; false when
// its file could not be moved (another volume). Where neither holds a folder, there is nothing to
// do.
bool ReleaseInstallFolder(const std::wstring& folder);

}  // namespace unists
