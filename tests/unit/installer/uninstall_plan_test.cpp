// What the uninstaller plans to remove from a manifest's records.
#include <gtest/gtest.h>

#include "uninstall_plan.h"

namespace {

using unists::IsPlainPathBelow;
using unists::PlanUninstall;

// Each case checks IsPlainPathBelow against home "/home/p". The test expects true only for
// absolute paths strictly below home with no ".", ".." or empty component. "/home/pq/a" shows the
// match is by whole component, not by string prefix. "/home/p/..a" shows that a name which only
// starts with dots still counts as plain.
TEST(UninstallPlan, OnlyPlainPathsStrictlyInsideHome) {
  struct Case {
    const wchar_t* path;
    bool inside;
  };
  const Case cases[] = {
      {L"/home/p/a", true},        {L"/home/p/a/b.txt", true}, {L"/home/p", false},      {L"/home/p/", false},
      {L"/home/pq/a", false},      {L"/etc/passwd", false},    {L"home/p/a", false},     {L"/home/p/../q", false},
      {L"/home/p/./a", false},     {L"/home/p//a", false},     {L"/home/p/a/..", false}, {L"", false},
      {L"/home/p/..a", true},
  };
  // The path is streamed into the failure message so that a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(IsPlainPathBelow(c.path, L"/home/p"), c.inside) << c.path;
  EXPECT_FALSE(IsPlainPathBelow(L"/a", L"/"));  // a home of "/" protects nothing: refuse
}

// Each record pairs a path or name with a kind number. Traced against the expected plan:
// "Duskmere.desktop" of kind 6 lands in the install folder, kind 3 becomes a file, kind 4 a
// folder, and kind 10 naming the install folder sets wholeFolder. Kind 9 becomes a key under the
// uninstall registry path.
TEST(UninstallPlan, RecordsBecomeFilesFoldersAndKeys) {
  const std::wstring inst = L"/home/p/.local/share/playden/dkmrhold";
  const std::wstring menu = L"/home/p/.local/share/applications/程序/Duskmere";
  std::vector<__UNISTINFO> records = {
      {L"Duskmere.desktop", 6},
      {menu + L"/Duskmere/Duskmere.desktop", 3},
      {menu + L"/Duskmere", 4},
      {menu, 4},
      {L"/home/p/Desktop/Duskmere.desktop", 3},
      {menu + L"/Duskmere", 4},
      {L"dkmrhold", 9},
      {inst + L"/Zorvikdkmr.exe", 3},
      {inst + L"/unist", 4},
      {L"Duskmere", 5},
      {L"abc", 8},
      {L"dkmrhold", 10},
  };
  auto plan = PlanUninstall(records, inst, L"/home/p");
  EXPECT_TRUE(plan.refused.empty());
  // wholeFolder is inst because the kind-10 record "dkmrhold" matches the install folder's last
  // component.
  EXPECT_EQ(plan.wholeFolder, inst);
  // The expected list holds files that no record names, such as the dlls, static.ini, the image
  // and the archive, so the planner adds them for the install folder itself. The manifest comes
  // last.
  const std::vector<std::wstring> files = {
      inst + L"/Duskmere.desktop",     menu + L"/Duskmere/Duskmere.desktop", L"/home/p/Desktop/Duskmere.desktop",
      inst + L"/Zorvikdkmr.exe",       inst + L"/svcchat.dll",               inst + L"/svcutil.dll",
      inst + L"/libcurl.dll",          inst + L"/log4cplus.dll",             inst + L"/unists.exe",
      inst + L"/static.ini",           inst + L"/Duskmere.png",              inst + L"/AllExe.zip",
      inst + L"/unist/unist.xml",
  };
  EXPECT_EQ(plan.files, files);
  // Deepest first, each once.
  EXPECT_EQ(plan.folders, (std::vector<std::wstring>{menu + L"/Duskmere", menu, inst + L"/unist", inst,
                                                     L"/home/p/.local/share/playden"}));
  // Only the kind-9 record gives a key. The kind-5 "Duskmere" and kind-8 "abc" records add no
  // file, folder or key to this plan.
  EXPECT_EQ(plan.registryKeys,
            (std::vector<std::wstring>{L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\dkmrhold"}));
}

// Each of the nine records leaves home, names home or a folder above it, climbs with "..", is
// empty, or names a folder other than the install folder, and every one is expected in refused.
TEST(UninstallPlan, HostileRecordsAreRefused) {
  const std::wstring inst = L"/home/p/.local/share/playden/dkmrhold";
  std::vector<__UNISTINFO> records = {
      {L"/etc/passwd", 3},
      {L"/home/p/../../etc/shadow", 3},
      {L"/home", 4},
      {L"/home/p", 4},
      {L"../escape", 6},
      {L"sub/../../x", 6},
      {L"..\\..\\Software", 9},
      {L"", 9},
      {L"otherfolder", 10},
  };
  auto plan = PlanUninstall(records, inst, L"/home/p");
  EXPECT_EQ(plan.refused.size(), 9u);
  // Only the manifest of the folder the uninstaller belongs to remains planned.
  EXPECT_EQ(plan.files, (std::vector<std::wstring>{inst + L"/unist/unist.xml"}));
  EXPECT_EQ(plan.folders, (std::vector<std::wstring>{inst + L"/unist"}));
  EXPECT_EQ(plan.wholeFolder, L"");  // not listed: only the manifest goes
  EXPECT_TRUE(plan.registryKeys.empty());
}

TEST(UninstallPlan, InstallFolderOutsideHomePlansNothingThere) {
  // With the install folder under /opt, outside home, both records are refused and nothing at all
  // is planned, not even the manifest.
  auto plan = PlanUninstall({{L"dkmrhold", 10}, {L"link.desktop", 6}}, L"/opt/dkmrhold", L"/home/p");
  EXPECT_TRUE(plan.files.empty());
  EXPECT_TRUE(plan.folders.empty());
  EXPECT_EQ(plan.wholeFolder, L"");
  EXPECT_EQ(plan.refused.size(), 2u);
}

}  // namespace
