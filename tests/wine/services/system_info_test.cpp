// Processes, the program's own path, the system's version, privileges and network adapters.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app.h"
#include "platform/netinfo.h"
#include "platform/osversion.h"
#include "platform/privilege.h"
#include "platform/process.h"
#include "scratch_folder.h"

using namespace platform;

namespace {

// Our numbers, not the system's types of the same names.
using BYTE = platform::BYTE;
using DWORD = platform::DWORD;
using LONG = platform::LONG;

TEST(WinProcess, TheSnapshotFindsThisProgramByItsPath) {
  const std::wstring self = platform::GetModuleFileName();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(self, GetCurrentProgramPath());
  // A full path of the system's own spelling, ending in the program's file name.
  ASSERT_GT(self.size(), 3u);
  EXPECT_EQ(self[1], L':');
  EXPECT_EQ(self.find(L'/'), std::wstring::npos);
  const std::wstring base = self.substr(self.find_last_of(L'\\') + 1);
  EXPECT_EQ(base, L"services_wine_test.exe");

  std::vector<ProcessEntry> all = EnumProcesses();
  ASSERT_GT(all.size(), 1u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.pid < b.pid; }));
  auto me = std::find_if(all.begin(), all.end(),
                         [](const ProcessEntry& p) { return p.pid == static_cast<int>(::GetCurrentProcessId()); });
  ASSERT_NE(me, all.end());
  EXPECT_EQ(me->baseName, base);
  EXPECT_EQ(me->path, self);
  EXPECT_TRUE(TrimProcessMemory());
}

TEST(WinProcess, StartsAProgramDetachedAndSplitsCommandLines) {
  ScratchFolder dir;
  // cmd.exe writes its arguments into a file of the working folder.
  wchar_t system[MAX_PATH] = {};
  ::GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
  ASSERT_TRUE(StartDetachedProcess(cmd, L"/c \"echo started> out.txt\"", dir.path().wstring()));
  std::string out;
  for (int i = 0; i < 100 && (out = FileBytes(dir / L"out.txt")).find("started") == std::string::npos; ++i) {
    ::Sleep(100);
  }
  EXPECT_NE(out.find("started"), std::string::npos);
  EXPECT_FALSE(StartDetachedProcess(dir / L"absent.exe", L"", L""));
  EXPECT_FALSE(StartDetachedProcess(L"", L"", L""));

  const struct {
    const wchar_t* line;
    std::vector<std::wstring> args;
  } cases[] = {{L"", {}},
               {L"a  b\tc", {L"a", L"b", L"c"}},
               {L"\"C:\\Program Files\\x\" -q", {L"C:\\Program Files\\x", L"-q"}},
               {L"say \\\"hi\\\"", {L"say", L"\"hi\""}},
               {L"\"\"", {L""}}};
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

TEST(WinSystem, VersionIsTheSystemsUnlessOverriddenForTests) {
  platform::OSVERSIONINFO v;
  ASSERT_TRUE(platform::GetVersionEx(&v));
  EXPECT_EQ(v.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_GE(v.dwMajorVersion, 5u);
  EXPECT_FALSE(platform::GetVersionEx(nullptr));
  SetVersionForTesting(platform::OSVERSIONINFO{6, 1, 7601, VER_PLATFORM_WIN32_NT});
  ASSERT_TRUE(platform::GetVersionEx(&v));
  EXPECT_EQ(v.dwMajorVersion * 10 + v.dwMinorVersion, 61u);
  SetVersionForTesting(std::nullopt);
  // The privilege call answers without harm whatever the token holds.
  (void)EnableDebugCapability();
}

TEST(WinSystem, AdapterServicesAnswerConsistentLists) {
  std::vector<AdapterAddresses> all;
  ASSERT_TRUE(GetAdaptersAddresses(all));
  // Every family, loopback included.
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](auto& a) { return a.type == IF_TYPE_SOFTWARE_LOOPBACK; }));
  std::vector<InterfaceRow> rows;
  ASSERT_TRUE(GetInterfaceTable(rows));
  ASSERT_FALSE(rows.empty());
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.index < b.index; }));
  // Each adapter of the full list is a row of the interface table with the same type and address.
  for (const AdapterAddresses& a : all) {
    auto row = std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r.index == a.ifIndex; });
    ASSERT_NE(row, rows.end()) << a.adapterName;
    EXPECT_EQ(row->type, a.type) << a.adapterName;
    EXPECT_EQ(row->physAddress, a.physicalAddress) << a.adapterName;
  }
  std::vector<AdapterInfo> info;
  ASSERT_TRUE(GetAdaptersInfo(info));
  for (const AdapterInfo& a : info) {
    EXPECT_FALSE(a.ipAddress.empty()) << a.adapterName;
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](auto& b) { return b.adapterName == a.adapterName; }))
        << a.adapterName;
  }
  // NetBIOS may be missing; when it answers, each adapter's status starts with a six-byte address.
  std::vector<BYTE> lanas;
  if (NetbiosEnumLanas(lanas)) {
    for (BYTE lana : lanas) {
      std::vector<BYTE> status;
      if (NetbiosAdapterStatus(lana, status)) {
        EXPECT_GE(status.size(), 6u);
      }
    }
  }
}

}  // namespace
