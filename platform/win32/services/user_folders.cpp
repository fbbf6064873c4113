// The user's own folders (application data, desktop, start menu) from the shell.
#include "platform/folders.h"
#include "win32/win32_sdk.h"
#include <shlobj.h>

namespace platform {
namespace {

// The folder, made when it is missing (a fresh account may not have it yet); empty when the
// shell does not know it.
std::wstring ShellFolder(int csidl) {
  wchar_t buf[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buf))) return {};
  std::wstring out = buf;
  while (out.size() > 3 && (out.back() == L'\\' || out.back() == L'/')) out.pop_back();
  return out;
}

}  // namespace

std::wstring GetHomeFolder() { return ShellFolder(CSIDL_PROFILE); }
std::wstring GetAppDataFolder() { return ShellFolder(CSIDL_APPDATA); }
// Settings live beside the data: the roaming application data folder.
std::wstring GetConfigFolder() { return ShellFolder(CSIDL_APPDATA); }
std::wstring GetDesktopFolder() { return ShellFolder(CSIDL_DESKTOPDIRECTORY); }
// The start menu's "Programs" folder, where programs put their groups.
std::wstring GetStartMenuFolder() { return ShellFolder(CSIDL_PROGRAMS); }

}  // namespace platform
