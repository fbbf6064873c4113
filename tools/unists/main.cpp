// unists.exe: removes what the installer left behind, as its manifest unist/unist.xml lists it.
//
//   unists.exe [manifest]
//
// Without an argument the manifest is unist/unist.xml in the uninstaller's own folder. Nothing is
// removed while the client runs. Only paths inside the user's home folder are touched.
#include <cstdio>
#include <string>

#include "install_names.h"
#include "manifest.h"
#include "platform/folders.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "running_client.h"
#include "uninstall_plan.h"

namespace {

constexpr std::size_t kMaxManifestBytes = 4u << 20;

void Say(const std::wstring& text) { std::printf("%s\n", platform::WideToUtf8(text).c_str()); }

std::wstring Parent(const std::wstring& path) { return path.substr(0, path.find_last_of(L'/')); }

// After symbolic links are resolved, `path` still lies in (or is) the home folder.
bool ResolvesInside(const std::wstring& path, const std::wstring& canonicalHome, bool allowHomeItself) {
  std::wstring real = platform::CanonicalPath(path);
  if (real.empty()) return false;
  if (real == canonicalHome) return allowHomeItself;
  return real.size() > canonicalHome.size() && real.compare(0, canonicalHome.size(), canonicalHome) == 0 &&
         real[canonicalHome.size()] == L'/';
}

}  // namespace

int main(int argc, char** argv) {
  std::wstring manifest;
  if (argc > 1) {
    manifest = platform::Utf8ToWide(argv[1]);
  } else {
    manifest = Parent(platform::GetCurrentProgramPath()) + L"/" + installer::kManifestFolder + L"/" +
               installer::kManifestFile;
  }
  if (installer::IsClientRunning()) {
    Say(std::wstring(installer::kGameName) + L" 正在运行，请先退出游戏再卸载。");
    return 2;
  }
  std::wstring home = platform::GetHomeFolder();
  std::wstring canonicalHome = platform::CanonicalPath(home);
  if (home.empty() || canonicalHome.empty()) {
    Say(L"找不到用户主目录，未做任何删除。");
    return 1;
  }
  auto text = platform::ReadWholeFile(manifest, kMaxManifestBytes);
  auto records = text ? installer::ParseManifestXml(*text) : std::nullopt;
  if (!records) {
    Say(L"无法读取卸载清单：" + manifest);
    return 1;
  }
  // The manifest lies in <install folder>/unist/.
  std::wstring installFolder = Parent(Parent(manifest));
  unists::UninstallPlan plan = unists::PlanUninstall(*records, installFolder, home);

  int problems = 0;
  for (const std::wstring& r : plan.refused) {
    Say(L"跳过（不在用户目录内）：" + r);
    ++problems;
  }
  for (const std::wstring& f : plan.files) {
    if (!platform::PathExists(f) || platform::IsFolder(f)) continue;
    if (!ResolvesInside(Parent(f), canonicalHome, true)) {
      Say(L"跳过（不在用户目录内）：" + f);
      ++problems;
      continue;
    }
    if (!platform::DeleteFile(f)) {
      Say(L"无法删除：" + f);
      ++problems;
    }
  }
  for (const std::wstring& k : plan.registryKeys) platform::RegDeleteTree(platform::HKEY_CURRENT_USER, k);
  for (const std::wstring& d : plan.folders) {
    if (!platform::IsFolder(d) || !ResolvesInside(d, canonicalHome, false)) continue;
    if (platform::IsFolderEmpty(d)) platform::RemoveDirectory(d);
  }
  // The menu's "程序" level was made by the installer for its folders: it goes when nothing else
  // is left in it.
  std::wstring programs = platform::GetStartMenuFolder() + L"/程序";
  if (platform::IsFolder(programs) && ResolvesInside(programs, canonicalHome, false) && platform::IsFolderEmpty(programs)) {
    platform::RemoveDirectory(programs);
  }
  Say(std::wstring(installer::kGameName) + (problems ? L" 已卸载，部分项目未删除。" : L" 已卸载。"));
  return problems ? 1 : 0;
}
