// The uninstaller's deletion plan from a manifest anyone in the user's session can rewrite. The
// first byte picks the home and install folders (sound ones and hostile ones), the rest is the
// manifest. Properties:
//  - every file and folder of the plan lies strictly inside the home folder, as an absolute path
//    without empty, "." or ".." levels; with a home folder of another shape nothing is planned;
//  - every registry key is the uninstall key followed by exactly one level;
//  - nothing is planned twice, and folders come deepest first;
//  - every planned path is a record's own text or lies in the install folder;
//  - every file, folder and registry-key record is either planned or refused.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "install_names.h"
#include "manifest.h"
#include "uninstall_entry.h"
#include "uninstall_plan.h"

namespace {

struct Folders {
  const wchar_t* home;
  const wchar_t* install;
};
constexpr Folders kFolders[] = {
    {L"/home/p", L"/home/p/.local/share/playden/dkmrhold"},
    {L"/home/p", L"/home/p"},
    {L"/home/p", L"/opt/playden/dkmrhold"},
    {L"/home/p", L"/home/p/../q/playden/dkmrhold"},
    {L"/", L"/playden/dkmrhold"},
    {L"/home/p/", L"/home/p/playden/dkmrhold"},
    {L"/home/p", L""},
    {L"/home/p", L"/home/p/playden"},
    {L"/home/p", L"/home/p/playden/dkmrhold/"},
    {L"", L"/playden/dkmrhold"},
};

bool PlainLevel(const std::wstring& l) {
  return !l.empty() && l != L"." && l != L".." && l.find(L'\0') == std::wstring::npos;
}

bool HomeHasShape(const std::wstring& home) {
  if (home.size() < 2 || home[0] != L'/' || home.back() == L'/') return false;
  for (std::size_t at = 1; at <= home.size();) {
    std::size_t end = std::min(home.find(L'/', at), home.size());
    if (!PlainLevel(home.substr(at, end - at))) return false;
    at = end + 1;
  }
  return true;
}

// `path` is home followed by at least one plain level.
bool StrictlyInside(const std::wstring& path, const std::wstring& home) {
  if (path.size() <= home.size() + 1 || path.compare(0, home.size(), home) != 0 || path[home.size()] != L'/') {
    return false;
  }
  for (std::size_t at = home.size() + 1; at <= path.size();) {
    std::size_t end = std::min(path.find(L'/', at), path.size());
    if (!PlainLevel(path.substr(at, end - at))) return false;
    at = end + 1;
  }
  return true;
}

std::size_t Depth(const std::wstring& p) { return static_cast<std::size_t>(std::count(p.begin(), p.end(), L'/')); }

template <class T>
bool Unique(const std::vector<T>& v) {
  return std::set<T>(v.begin(), v.end()).size() == v.size();
}

bool Has(const std::vector<std::wstring>& v, const std::wstring& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

std::wstring Parent(const std::wstring& p) {
  std::size_t slash = p.find_last_of(L'/');
  return slash == std::wstring::npos ? std::wstring() : p.substr(0, slash);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Folders& f = kFolders[data[0] % std::size(kFolders)];
  const std::wstring home = f.home, install = f.install;
  auto records = installer::ParseManifestXml(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (!records) return 0;
  const unists::UninstallPlan plan = unists::PlanUninstall(*records, install, home);

  const bool homeOk = HomeHasShape(home);
  for (const auto* list : {&plan.files, &plan.folders}) {
    for (const std::wstring& p : *list) {
      if (!homeOk || !StrictlyInside(p, home)) std::abort();
    }
  }
  const std::wstring prefix = installer::kUninstallKeyPrefix;
  for (const std::wstring& k : plan.registryKeys) {
    if (k.compare(0, prefix.size(), prefix) != 0) std::abort();
    const std::wstring level = k.substr(prefix.size());
    if (!PlainLevel(level) || level.find_first_of(L"\\/") != std::wstring::npos) std::abort();
  }
  if (!Unique(plan.files) || !Unique(plan.folders) || !Unique(plan.registryKeys)) std::abort();
  for (std::size_t i = 1; i < plan.folders.size(); ++i) {
    if (Depth(plan.folders[i - 1]) < Depth(plan.folders[i])) std::abort();
  }

  // Where each planned path comes from.
  std::set<std::wstring> fileTexts, folderTexts;
  for (const __UNISTINFO& r : *records) {
    if (r.type == installer::kRecordFile) fileTexts.insert(r.text);
    if (r.type == installer::kRecordFolder) folderTexts.insert(r.text);
  }
  for (const std::wstring& p : plan.files) {
    const bool inInstall = Parent(p) == install || p == install + L"/unist/unist.xml";
    if (!fileTexts.count(p) && !inInstall) std::abort();
  }
  for (const std::wstring& p : plan.folders) {
    const bool fromInstall = p == install || p == install + L"/unist" ||
                             (p == Parent(install) && p.substr(p.find_last_of(L'/') + 1) == L"playden");
    if (!folderTexts.count(p) && !fromInstall) std::abort();
  }

  // Every record naming something to remove is planned or refused.
  for (const __UNISTINFO& r : *records) {
    bool planned = true;
    if (r.type == installer::kRecordFile) planned = Has(plan.files, r.text);
    if (r.type == installer::kRecordFolder) planned = Has(plan.folders, r.text);
    if (r.type == installer::kRecordRegistryKey) planned = Has(plan.registryKeys, prefix + r.text);
    if (!planned && !Has(plan.refused, r.text)) std::abort();
  }
  return 0;
}
