/*
 * Stops this process from holding the install folder before it is removed. If the current folder
 * is inside it, the current folder moves to the temporary folder. If the running program's file is
 * inside it, the file is renamed into a folder of its own, named after the process id, under the
 * temporary folder. Before that, folders left by earlier runs are cleared; this only succeeds for
 * runs whose program has exited.
 */
#include "program_aside.h"

#include <windows.h>

#include <cwctype>
#include <vector>

namespace unists {
namespace {

// Folders of earlier and current runs are found by this prefix in the temporary folder.
constexpr wchar_t kAsidePrefix[] = L"dkmr-unists-";

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }

// `path` is `folder` or lies below it (letters compared without case, either separator).
bool IsBelow(const std::wstring& path, const std::wstring& folder) {
  // For folder "C:\Games\X", the path "C:\Games\Xtra" is rejected because the character at
  // folder.size() is 't', not a separator.
  if (folder.empty() || path.size() < folder.size()) return false;
  if (path.size() > folder.size() && !IsSep(path[folder.size()])) return false;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    const wchar_t a = path[i], b = folder[i];
    // A backslash and a slash count as equal at the same position.
    if (IsSep(a) && IsSep(b)) continue;
    if (std::towlower(a) != std::towlower(b)) return false;
  }
  return true;
}

// The folders earlier runs moved their program into: what is no longer running in them goes.
void RemoveEarlierAsides(const std::wstring& temp) {
  ::WIN32_FIND_DATAW found;
  ::HANDLE find = ::FindFirstFileW((temp + kAsidePrefix + L"*").c_str(), &found);
  // No matching entries, or a failed search: there is nothing to clear.
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    // Plain files and reparse points are skipped, so a linked folder is never entered or emptied.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      continue;
    }
    // temp already ends with a separator. While an earlier run's program still executes, its file
    // cannot be deleted, so that folder stays non-empty and is not removed.
    const std::wstring folder = temp + found.cFileName;
    ::DeleteFileW((folder + L"\\unists.exe").c_str());
    ::RemoveDirectoryW(folder.c_str());
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
}

std::wstring OwnProgram() {
  // GetModuleFileNameW returns the full buffer size when the path was cut short, so n < size means
  // the path is complete; otherwise the buffer doubles and the call repeats.
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    const ::DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<::DWORD>(buf.size()));
    // An empty result makes IsBelow false, so the program file is then left where it is.
    if (n == 0) return {};
    if (n < buf.size()) return std::wstring(buf.data(), n);
    buf.resize(buf.size() * 2);
  }
}

std::wstring CurrentFolder() {
  // The size query counts the terminating zero; a second result of n or more means the folder
  // changed between the two calls.
  const ::DWORD n = ::GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return {};
  std::vector<wchar_t> buf(n);
  const ::DWORD got = ::GetCurrentDirectoryW(n, buf.data());
  if (got == 0 || got >= n) return {};
  // Trailing separators are trimmed for IsBelow, but a drive root such as "C:\" (3 characters)
  // keeps its own.
  std::wstring out(buf.data(), got);
  while (out.size() > 3 && IsSep(out.back())) out.pop_back();
  return out;
}

}  // namespace

bool ReleaseInstallFolder(const std::wstring& folder) {
  wchar_t temp[MAX_PATH + 1] = {};
  const ::DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
  // A result above MAX_PATH is the size that would have been needed, meaning the buffer was too
  // small.
  if (n == 0 || n > MAX_PATH) return false;
  const std::wstring tempFolder(temp, n);  // ends with a separator
  if (IsBelow(CurrentFolder(), folder)) ::SetCurrentDirectoryW(tempFolder.c_str());
  const std::wstring self = OwnProgram();
  // The program file lies outside the folder, so only the current folder needed moving.
  if (!IsBelow(self, folder)) return true;
  RemoveEarlierAsides(tempFolder);
  // Using the process id keeps concurrent runs in separate folders. If CreateDirectoryW fails, the
  // move below fails too and false is returned.
  const std::wstring aside = tempFolder + kAsidePrefix + std::to_wstring(::GetCurrentProcessId());
  ::CreateDirectoryW(aside.c_str(), nullptr);
  // Renamed within its volume, which the system allows for a running program (deleting it, not).
  return ::MoveFileExW(self.c_str(), (aside + L"\\unists.exe").c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace unists
