/*
 * Builds shell links to the client and the uninstaller, and adds each path it creates to the
 * uninstall record list so the uninstaller can find it later. PinToTaskbar saves one link inside
 * the install folder, pins it and records only its file name. CreateShortcut saves a link into a
 * two-level start-menu folder, and optionally onto the desktop, and records the link files and
 * both folders. MenuCategoriesFor picks the menu sections from the target's file name, so each
 * link is filed by what it points to.
 */
#include "shortcuts.h"

#include "install_names.h"
#include "platform/folders.h"
#include "platform/fs.h"
#include "platform/shelllink.h"

namespace installer {
namespace {

// Keeps what follows the last separator. With no separator, find_last_of gives npos and npos + 1
// wraps to 0, so the whole path is returned.
std::wstring FileName(const std::wstring& path) { return path.substr(path.find_last_of(platform::kPathSeparators) + 1); }

}  // namespace

std::wstring MenuCategoriesFor(const std::wstring& target) {
  // The comparison is exact and case-sensitive, so any target not named exactly kUninstallerFile
  // is filed as a game.
  if (FileName(target) == kUninstallerFile) return L"Settings;PackageManager;";
  return L"Game;";
}

std::wstring ClientLinkFile() { return std::wstring(kGameName) + platform::kShellLinkExtension; }
std::wstring UninstallerLinkFile() { return L"卸载" + std::wstring(kGameName) + platform::kShellLinkExtension; }

void PinToTaskbar(const std::wstring& installFolder, const std::wstring& iconPath, UninstallRecordList& records) {
  std::wstring target = installFolder + kClientFile;
  std::wstring link = installFolder + ClientLinkFile();
  platform::ShellLink l;
  l.target = target;
  // Cutting at the last separator leaves the install folder without its trailing separator, so the
  // client starts in its own folder.
  l.workingDirectory = target.substr(0, target.find_last_of(platform::kPathSeparators));
  l.iconPath = iconPath;
  l.categories = MenuCategoriesFor(target);
  platform::SaveShellLink(link, l);
  platform::PinToTaskbar(link);
  // Records the bare file name and not the full path; the uninstaller's plan joins it back onto
  // the install folder.
  records.Add(ClientLinkFile(), kRecordPinnedLink);
}

int CreateShortcut(const std::wstring& target, const std::wstring& linkFile, bool onDesktop,
                   const std::wstring& iconPath, UninstallRecordList& records) {
  platform::ShellLink link;
  link.target = target;
  link.iconPath = iconPath;
  link.categories = MenuCategoriesFor(target);

  std::wstring startMenu = platform::GetStartMenuFolder();
  // outer is <start menu>/程序/<game>, and the link itself goes one level deeper, in a folder also
  // named after the game.
  std::wstring outer = startMenu + platform::kPathSep + L"程序" + platform::kPathSep + kGameName;
  // The start menu's own levels may be missing on a fresh account; make them all.
  if (!platform::PathExists(outer)) platform::CreateDirectories(outer);
  std::wstring inner = outer + platform::kPathSep + kGameName;
  // inner is created after outer exists; the result of CreateDirectory is not checked before the
  // link is saved into it.
  platform::CreateDirectory(inner);
  std::wstring menuLink = inner + platform::kPathSep + linkFile;
  platform::SaveShellLink(menuLink, link);
  // Records the file and then both folders, inner before outer; the uninstaller sorts folders
  // deepest first, so nothing depends on this order.
  records.Add(menuLink, kRecordFile);
  records.Add(inner, kRecordFolder);
  records.Add(outer, kRecordFolder);

  if (onDesktop) {
    std::wstring desktopLink = platform::GetDesktopFolder() + platform::kPathSep + linkFile;
    platform::SaveShellLink(desktopLink, link);
    records.Add(desktopLink, kRecordFile);
  }
  // Returns 1 whatever SaveShellLink did; the records are added even when a save failed.
  return 1;
}

}  // namespace installer
