// Shortcuts written as the shell's ".lnk" files and read back through the shell's own object.
#include <gtest/gtest.h>

#include "platform/shelllink.h"
#include "scratch_folder.h"
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

using platform::kShellLinkExtension;
using platform::SaveShellLink;

namespace {


// Fields read back from a saved shortcut. ok is true only when the load and GetPath succeed, and
// iconIndex stays -1 if the load fails.
struct LinkRead {
  std::wstring path, workingDirectory, arguments, icon;
  int iconIndex = -1;
  bool ok = false;
};

LinkRead ReadLink(const std::wstring& file) {
  LinkRead out;
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ::IShellLinkW* link = nullptr;
  ::IPersistFile* persist = nullptr;
  wchar_t buf[MAX_PATH * 2] = {};
  int iconIndex = 0;
  // Each step runs only if the one before it succeeded. The interfaces are released below either
  // way, and COM is uninitialized on every call.
  if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
      SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
    // SLGP_RAWPATH asks for the path as stored, without expanding environment variables.
    out.ok = SUCCEEDED(link->GetPath(buf, MAX_PATH * 2, nullptr, SLGP_RAWPATH));
    out.path = buf;
    link->GetWorkingDirectory(buf, MAX_PATH * 2);
    out.workingDirectory = buf;
    // buf is cleared before the next read so a call that writes nothing leaves an empty string
    // instead of the previous value.
    buf[0] = 0;
    link->GetArguments(buf, MAX_PATH * 2);
    out.arguments = buf;
    buf[0] = 0;
    link->GetIconLocation(buf, MAX_PATH * 2, &iconIndex);
    out.icon = buf;
    out.iconIndex = iconIndex;
  }
  if (persist) persist->Release();
  if (link) link->Release();
  ::CoUninitialize();
  return out;
}

TEST(WinShellLink, ALinkIsWrittenAsALnkFileAndReadsBack) {
  ScratchFolder dir;
  ASSERT_TRUE(PutFile(dir / L"client.exe", "MZ"));
  ASSERT_TRUE(PutFile(dir / L"game.ico", "ico"));
  EXPECT_STREQ(kShellLinkExtension, L".lnk");
  // Product code joins levels with '/': the shortcut shows the system's separators.
  const std::wstring base = dir.path().generic_wstring();
  platform::ShellLink link;
  link.target = base + L"/client.exe";
  link.iconPath = base + L"/game.ico";
  link.arguments = L"--from \"start menu\"";
  link.categories = L"Game;";
  const std::wstring file = dir / (L"龙之谷" + std::wstring(kShellLinkExtension));
  ASSERT_TRUE(SaveShellLink(file, link));
  LinkRead read = ReadLink(file);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.path, dir / L"client.exe");
  EXPECT_EQ(read.workingDirectory, dir.path().wstring());  // the program's folder when none given
  EXPECT_EQ(read.arguments, L"--from \"start menu\"");
  EXPECT_EQ(read.icon, dir / L"game.ico");
  EXPECT_EQ(read.iconIndex, 0);

  // Saved again with other values, the file is replaced.
  link.workingDirectory = base;
  link.arguments.clear();
  // The working folder is now given with forward slashes and still reads back with backslashes,
  // and empty arguments replace the old ones.
  ASSERT_TRUE(SaveShellLink(file, link));
  read = ReadLink(file);
  EXPECT_EQ(read.arguments, L"");
  EXPECT_EQ(read.workingDirectory, dir.path().wstring());
}

TEST(WinShellLink, TheIconIsOneAProgramCarries) {
  // The shell shows no image files: shortcuts here take an icon from a program by its index.
  EXPECT_TRUE(platform::kShellLinkIconFromProgram);
  ScratchFolder dir;
  ASSERT_TRUE(PutFile(dir / L"client.exe", "MZ"));
  platform::ShellLink link;
  link.target = dir / L"client.exe";
  // The icon is the target program itself, taken at index 2.
  link.iconPath = link.target;
  link.iconIndex = 2;
  const std::wstring file = dir / L"client.lnk";
  ASSERT_TRUE(SaveShellLink(file, link));
  LinkRead read = ReadLink(file);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.icon, dir / L"client.exe");
  EXPECT_EQ(read.iconIndex, 2);
}

TEST(WinShellLink, NothingIsWrittenWithoutTargetOrPlace) {
  ScratchFolder dir;
  platform::ShellLink link;
  // With no target, nothing is written; FileBytes returning "<missing>" shows that no file was
  // made.
  EXPECT_FALSE(SaveShellLink(dir / L"empty.lnk", link));
  EXPECT_EQ(FileBytes(dir / L"empty.lnk"), "<missing>");
  link.target = dir / L"client.exe";
  // A target alone is not enough: a missing folder or an empty shortcut path also fails.
  EXPECT_FALSE(SaveShellLink(dir / L"missing-folder\\x.lnk", link));
  EXPECT_FALSE(SaveShellLink(L"", link));
}

}  // namespace
