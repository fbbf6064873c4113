/*
 * Runs one uninstall from start to finish. RunUninstall refuses while the client runs, resolves
 * the home folder, reads and parses the manifest, asks for confirmation and then checks the client
 * again. It then frees the install folder and hands the plan to Removal. Removal deletes files,
 * registry keys, the whole install folder, empty folders and the client's browser data, in that
 * order, and collects every problem. The problems decide which outcome message and result are
 * returned.
 */
#include "uninstall_run.h"

#include <memory>
#include <string_view>
#include <vector>

#include "client_data.h"
#include "conversation.h"
#include "entry_removal.h"
#include "install_names.h"
#include "manifest.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "uninstall_plan.h"

namespace unists {
namespace {

// 4 MiB; a larger manifest is not read and the run stops without removing anything.
constexpr std::size_t kMaxManifestBytes = 4u << 20;
// Problems named in the outcome box; the terminal gets them all.
constexpr std::size_t kProblemsShown = 5;

// With no separator, find_last_of gives npos, so Parent returns the whole path and Name returns it
// too.
std::wstring Parent(const std::wstring& path) { return path.substr(0, path.find_last_of(platform::kPathSeparators)); }
std::wstring Name(const std::wstring& path) { return path.substr(path.find_last_of(platform::kPathSeparators) + 1); }

// After symbolic links are resolved, `path` still lies in (or is) the home folder.
bool ResolvesInside(const std::wstring& path, const std::wstring& canonicalHome, bool allowHomeItself) {
  // A path that cannot be resolved is treated as outside home.
  std::wstring real = platform::CanonicalPath(path);
  if (real.empty()) return false;
  if (real == canonicalHome) return allowHomeItself;
  // With canonicalHome "/home/a", "/home/ab" is rejected because the character after the prefix is
  // not a separator.
  return real.size() > canonicalHome.size() && real.compare(0, canonicalHome.size(), canonicalHome) == 0 &&
         std::wstring_view(platform::kPathSeparators).find(real[canonicalHome.size()]) != std::wstring_view::npos;
}

// Carries out a plan while checking each target against the resolved home folder; it records
// problems instead of stopping at the first one.
class Removal {
 public:
  Removal(const Conversation& talk, const UninstallSetup& setup, std::wstring canonicalHome)
      : talk_(talk), setup_(setup), canonicalHome_(std::move(canonicalHome)) {}

  // Order matters: files and keys go first, then the whole install folder, and only then are
  // emptied folders removed deepest first.
  void Run(const UninstallPlan& plan, bool released) {
    for (const std::wstring& r : plan.refused) Problem(L"跳过（不在用户目录内）：" + r);
    for (const std::wstring& f : plan.files) {
      if (!platform::PathExists(f) || platform::IsFolder(f)) continue;
      // Only the parent's resolved location is checked; the file itself is deleted by name.
      if (!ResolvesInside(Parent(f), canonicalHome_, true)) {
        Problem(L"跳过（不在用户目录内）：" + f);
        continue;
      }
      if (!platform::DeleteFile(f)) Problem(L"无法删除：" + f);
    }
    // The result of RegDeleteTree is not checked, so a key that is missing or cannot be deleted
    // adds no problem.
    for (const std::wstring& k : plan.registryKeys) platform::RegDeleteTree(platform::HKEY_CURRENT_USER, k);
    if (!plan.wholeFolder.empty()) {
      // released is false when the program file could not be moved out, so the folder is reported
      // as not removed instead of being attempted.
      if (released) {
        RemoveWholeFolder(plan.wholeFolder);
      } else {
        Problem(L"无法删除：" + plan.wholeFolder);
      }
    }
    for (const std::wstring& d : plan.folders) RemoveIfEmpty(d);
    // The menu's "程序" level was made by the installer for its folders: it goes when nothing
    // else is left in it.
    if (!setup_.startMenu.empty()) RemoveIfEmpty(setup_.startMenu + platform::kPathSep + L"程序");
    // Browser data is handled last and independently of the plan, because the manifest does not
    // list it.
    for (const ClientDataFolder& f : ClientDataFolders(setup_.dataHome, setup_.cacheHome)) RemoveClientData(f);
  }

  const std::vector<std::wstring>& problems() const { return problems_; }

 private:
  // Each problem is printed at once and kept, so the final message can list them.
  void Problem(const std::wstring& line) {
    talk_.Say(line);
    problems_.push_back(line);
  }

  // The folder with everything below it; links in it are removed, never followed.
  void RemoveWholeFolder(const std::wstring& d) {
    if (!platform::IsFolder(d)) return;
    // allowHomeItself is false, so a folder that resolves to home itself is never removed whole.
    if (!ResolvesInside(d, canonicalHome_, false)) {
      Problem(L"跳过（不在用户目录内）：" + d);
      return;
    }
    // Opening the parent and removing by name keeps the removal inside folders opened level by
    // level.
    std::unique_ptr<platform::Folder> parent = platform::Folder::Open(Parent(d), false);
    if (!parent || !RemoveEntryTree(*parent, Name(d))) Problem(L"无法删除：" + d);
  }

  void RemoveIfEmpty(const std::wstring& d) {
    // Folders that resolve outside home are skipped without a problem line, since they were only
    // meant to go if empty.
    if (!platform::IsFolder(d) || !ResolvesInside(d, canonicalHome_, false)) return;
    if (platform::IsFolderEmpty(d)) platform::RemoveDirectory(d);
  }

  // The client's own entries of one browser-data folder, then the folder once it is empty.
  // Entries of other programs, and anything a link points to, stay.
  void RemoveClientData(const ClientDataFolder& data) {
    if (!platform::PathExists(data.path)) return;
    // Checked two ways: lexically against the unresolved home, and by resolving the parent against
    // the canonical home.
    if (!IsPlainPathBelow(data.path, setup_.home) || !ResolvesInside(Parent(data.path), canonicalHome_, true)) {
      Problem(L"跳过（不在用户目录内）：" + data.path);
      return;
    }
    std::unique_ptr<platform::Folder> parent = platform::Folder::Open(Parent(data.path), false);
    std::unique_ptr<platform::Folder> folder = parent ? parent->OpenChild(Name(data.path), false) : nullptr;
    if (!folder) {
      Problem(L"跳过（不是文件夹）：" + data.path);  // a link or a file of that name is not ours
      return;
    }
    for (const std::wstring& entry : FolderEntries(*folder)) {
      if (!IsClientDataEntry(data, entry)) continue;
      if (!RemoveEntryTree(*folder, entry)) Problem(L"无法删除：" + data.path + platform::kPathSep + entry);
    }
    // Read again after the removals; the folder handle is released before the folder itself is
    // removed.
    if (FolderEntries(*folder).empty()) {
      folder.reset();
      platform::RemoveDirectory(data.path);
    }
  }

  const Conversation& talk_;
  const UninstallSetup& setup_;
  std::wstring canonicalHome_;
  std::vector<std::wstring> problems_;
};

}  // namespace

// Every exit before the confirmation question removes nothing; only the path after a second
// running check changes anything.
UninstallResult RunUninstall(const UninstallSetup& setup) {
  const std::wstring game = installer::kGameName;
  const Conversation talk(setup.dialogs, L"卸载" + game);
  const std::wstring running = game + L" 正在运行，请先退出游戏再卸载。";
  // Checked first so that nothing is read or asked while the game runs.
  if (setup.isClientRunning()) {
    talk.Tell(running, Tone::Warning);
    return kClientRunning;
  }
  const std::wstring canonicalHome = platform::CanonicalPath(setup.home);
  // An empty home, or one that cannot be resolved, would make every inside-home check meaningless,
  // so the run stops.
  if (setup.home.empty() || canonicalHome.empty()) {
    talk.Tell(L"找不到用户主目录，未做任何删除。", Tone::Warning);
    return kIncomplete;
  }
  auto text = platform::ReadWholeFile(setup.manifest, kMaxManifestBytes);
  // A manifest that cannot be read and one that cannot be parsed lead to the same message.
  auto records = text ? installer::ParseManifestXml(*text) : std::nullopt;
  if (!records) {
    talk.Tell(L"无法读取卸载清单，未做任何删除：" + setup.manifest, Tone::Warning);
    return kIncomplete;
  }
  if (!talk.Ask(L"确定要卸载 " + game + L" 吗？\n游戏文件、快捷方式和游戏中的登录信息都将被删除。")) {
    talk.Say(L"未卸载。");
    return kCancelled;
  }
  // The game may have been started while the question was open.
  if (setup.isClientRunning()) {
    talk.Tell(running, Tone::Warning);
    return kClientRunning;
  }

  // The manifest lies in <install folder>/unist/.
  const std::wstring installFolder = Parent(Parent(setup.manifest));
  // Without a release callback, the folder counts as released.
  const bool released = !setup.releaseInstallFolder || setup.releaseInstallFolder(installFolder);
  Removal removal(talk, setup, canonicalHome);
  removal.Run(PlanUninstall(*records, installFolder, setup.home), released);

  const std::vector<std::wstring>& problems = removal.problems();
  if (problems.empty()) {
    talk.Tell(game + L" 已卸载。", Tone::Information);
    return kUninstalled;
  }
  std::wstring details;
  // At most kProblemsShown lines go into the box, and "……" marks that more were printed on the
  // terminal.
  for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) details += (i ? L"\n" : L"") + problems[i];
  if (problems.size() > kProblemsShown) details += L"\n……";
  talk.Tell(game + L" 已卸载，部分项目未删除。", Tone::Warning, details);
  return kIncomplete;
}

}  // namespace unists
