// What the Windows program carries as resources of its own: the tray menu, the version block and
// manifest made from the version text, the icon, and the skin images.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/draw.h"
#include "platform/resource.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "resources/resource_ids.h"
#include "web/failed_page.h"
#include "win32/win32_sdk.h"

namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// Compares a loaded menu with the registered one, item by item, pop-ups included.
void ExpectSameMenu(::HMENU menu, const platform::MenuItem& registered, const std::string& where) {
  ASSERT_EQ(::GetMenuItemCount(menu), static_cast<int>(registered.items.size())) << where;
  for (std::size_t i = 0; i < registered.items.size(); ++i) {
    const platform::MenuItem& want = registered.items[i];
    const std::string here = where + "/" + std::to_string(i);
    wchar_t text[128] = {};
    ::MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = 127;
    ASSERT_TRUE(::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) << here;
    EXPECT_EQ(std::wstring(text), want.text) << here;
    if (!want.items.empty()) {
      ASSERT_NE(info.hSubMenu, nullptr) << here << " is not a pop-up";
      ExpectSameMenu(info.hSubMenu, want, here);
    } else {
      EXPECT_EQ(info.hSubMenu, nullptr) << here;
      EXPECT_EQ(info.wID, want.id) << here;
    }
  }
}

TEST(ProgramResources, TrayMenuLoadsWithTheRegisteredItemsAndCommands) {
  platform::CMenu registered;
  ASSERT_TRUE(registered.LoadMenu(IDR_TRAY_MENU));
  ::HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_TRAY_MENU));
  ASSERT_NE(menu, nullptr);
  ExpectSameMenu(menu, registered.Item(), "menu");
  // The item the program reacts to: the exit command inside the first pop-up.
  EXPECT_EQ(::GetMenuItemID(::GetSubMenu(menu, 0), 0), ID_TRAY_EXIT);
  ::DestroyMenu(menu);
}

std::map<std::string, std::string> VersionText() {
  std::map<std::string, std::string> keys;
  auto bytes = platform::FindResource(1, L"VERSION");
  if (!bytes) return keys;
  std::string line;
  for (char c : std::string(bytes->begin(), bytes->end())) {
    if (c == '\n' || c == '\r') {
      if (auto eq = line.find('='); eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
      line.clear();
    } else {
      line += c;
    }
  }
  if (auto eq = line.find('='); eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  return keys;
}

// "3,5,3,731" as the two words of the fixed file information.
std::pair<unsigned, unsigned> VersionWords(const std::string& text) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (std::sscanf(text.c_str(), "%u,%u,%u,%u", &a, &b, &c, &d) != 4) return {0, 0};
  return {(a << 16) | b, (c << 16) | d};
}

TEST(ProgramResources, VersionBlockHoldsWhatTheVersionTextSays) {
  const auto text = VersionText();
  for (const char* key : {"FILEVERSION", "PRODUCTVERSION", "FileVersion", "ProductVersion", "CompanyName",
                          "ProductName", "FileDescription", "Comments"})
    ASSERT_TRUE(text.count(key)) << key << " missing from the version text";

  wchar_t exe[MAX_PATH] = {};
  ASSERT_GT(::GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
  ::DWORD ignored = 0;
  const ::DWORD size = ::GetFileVersionInfoSizeW(exe, &ignored);
  ASSERT_GT(size, 0u);
  std::vector<unsigned char> block(size);
  ASSERT_TRUE(::GetFileVersionInfoW(exe, 0, size, block.data()));

  ::VS_FIXEDFILEINFO* fixed = nullptr;
  ::UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(::VS_FIXEDFILEINFO));
  const auto file = VersionWords(text.at("FILEVERSION"));
  const auto product = VersionWords(text.at("PRODUCTVERSION"));
  EXPECT_NE(file.first, 0u);
  EXPECT_EQ(fixed->dwFileVersionMS, file.first);
  EXPECT_EQ(fixed->dwFileVersionLS, file.second);
  EXPECT_EQ(fixed->dwProductVersionMS, product.first);
  EXPECT_EQ(fixed->dwProductVersionLS, product.second);
  EXPECT_EQ(fixed->dwFileType, static_cast<::DWORD>(VFT_APP));

  ::WORD* translation = nullptr;
  ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
  ASSERT_GE(length, 4u);
  wchar_t table[64];
  std::swprintf(table, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
  for (const auto& [key, value] : text) {
    if (key == "FILEVERSION" || key == "PRODUCTVERSION" || key == "ExecutionLevel") continue;
    SCOPED_TRACE(key);
    wchar_t* found = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), (table + Wide(key)).c_str(), reinterpret_cast<void**>(&found), &length));
    EXPECT_EQ(std::wstring(found), Wide(value));
  }

  // The manifest asks for the execution level the text names...
  ::HRSRC manifest = ::FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(manifest, nullptr);
  const char* xml = static_cast<const char*>(::LockResource(::LoadResource(nullptr, manifest)));
  const std::string manifestText(xml, ::SizeofResource(nullptr, manifest));
  EXPECT_NE(manifestText.find("level=\"" + text.at("ExecutionLevel") + "\""), std::string::npos) << manifestText;
  // ... and the common controls of version 6 (the toolchain's stand-in manifest names none).
  EXPECT_NE(manifestText.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos)
      << manifestText;
}

TEST(ProgramResources, IconLoadsInLargeAndSmallSizes) {
  // The icon group lists both images of the icon.
  ::HRSRC group = ::FindResourceW(nullptr, MAKEINTRESOURCEW(IDI_MAIN), MAKEINTRESOURCEW(14));
  ASSERT_NE(group, nullptr);
  const auto* header = static_cast<const ::WORD*>(::LockResource(::LoadResource(nullptr, group)));
  ASSERT_GE(::SizeofResource(nullptr, group), 6u);
  EXPECT_EQ(header[1], 1);  // icons, not cursors
  EXPECT_EQ(header[2], 2);  // the 256- and the 48-pixel image
  for (int size : {256, 48, 32, 16}) {
    ::HICON icon = static_cast<::HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ::ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    ::BITMAP bitmap{};
    ASSERT_TRUE(::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap));
    EXPECT_EQ(bitmap.bmWidth, size);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
  }
}

TEST(ProgramResources, SkinImagesComeFromTheProgram) {
  // Every numbered skin image named in resource_ids.h is there and decodes.
  for (int id : {IDB_LAUNCHER_BACKGROUND, IDB_LAUNCHER_CLOSE, IDB_BOSSKEY_CLOSE, IDB_BOSSKEY_OK, IDI_MAIN}) {
    auto image = platform::Image::FromResource(id);
    ASSERT_TRUE(image) << id;
    EXPECT_GT(image->GetWidth(), 0);
  }
  auto close = platform::Image::FromResource(IDB_BOSSKEY_CLOSE);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->GetWidth(), 11);
  EXPECT_EQ(close->GetHeight(), 33);
}

// The access page's failed-load page is an HTML resource of the program, the very page the other
// desktops show inline, and the browser is sent to it by the res: address of the program's path.
TEST(ProgramResources, FailedPageIsAnHtmlResourceOpenedThroughRes) {
  ::HRSRC page = ::FindResourceW(nullptr, kFailedPageResource, MAKEINTRESOURCEW(23));
  ASSERT_NE(page, nullptr);
  const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(nullptr, page)));
  ASSERT_NE(bytes, nullptr);
  const std::string html(bytes, ::SizeofResource(nullptr, page));
  EXPECT_EQ(Wide(html), FailedPageHtml(L""));

  const std::optional<std::wstring> address = platform::HtmlResourceAddress(kFailedPageResource);
  ASSERT_TRUE(address);
  EXPECT_EQ(*address, platform::ResourceProtocolAddress(platform::GetModuleFileName(), kFailedPageResource));
  EXPECT_EQ(address->rfind(L"res://", 0), 0u) << platform::WideToUtf8(*address);
  EXPECT_EQ(address->find(L'\\'), std::wstring::npos) << platform::WideToUtf8(*address);

  const std::wstring retry = L"http://h:1/game/s/wdAccess/?name=dkmr&uid=用户 1";
  EXPECT_EQ(FailedPageAddress(retry),
            *address + L"#http%3A%2F%2Fh%3A1%2Fgame%2Fs%2FwdAccess%2F%3Fname%3Ddkmr%26uid%3D%E7%94%A8%E6%88%B7%201");
  // A page the program does not carry, or a name read as a number, has no address.
  EXPECT_FALSE(platform::HtmlResourceAddress(L"NOPAGE.HTM"));
  EXPECT_FALSE(platform::HtmlResourceAddress(L"#1"));
}

}  // namespace
