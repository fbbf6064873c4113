#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/machine_id.h"
#include "platform/text.h"

using platform::AdapterAddresses;
using platform::AdapterInfo;
using platform::BYTE;
using platform::InterfaceRow;

namespace {

// Scripted adapter services that note which were asked, in order.
class FakeSources : public IAdapterSources {
 public:
  bool tableOk = true;
  std::vector<InterfaceRow> table;
  bool netbiosOk = false;
  std::vector<BYTE> lanas;
  std::vector<BYTE> status;
  bool infoOk = true;
  std::vector<AdapterInfo> info;
  bool addressesOk = true;
  std::vector<AdapterAddresses> addresses;
  std::string calls;

  bool InterfaceTable(std::vector<InterfaceRow>& rows) override {
    calls += "T";
    rows = table;
    return tableOk;
  }
  bool NetbiosEnumLanas(std::vector<BYTE>& out) override {
    calls += "N";
    out = lanas;
    return netbiosOk;
  }
  bool NetbiosAdapterStatus(BYTE, std::vector<BYTE>& out) override {
    calls += "S";
    out = status;
    return !status.empty();
  }
  bool AdaptersInfo(std::vector<AdapterInfo>& out) override {
    calls += "I";
    out = info;
    return infoOk;
  }
  bool AdaptersAddresses(std::vector<AdapterAddresses>& out) override {
    calls += "A";
    out = addresses;
    return addressesOk;
  }
};

const std::vector<BYTE> kMac1 = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
const std::vector<BYTE> kMac2 = {0xde, 0xad, 0xbe, 0xef, 0x00, 0x01};

InterfaceRow Row(platform::DWORD type, std::vector<BYTE> address) {
  InterfaceRow r;
  r.type = type;
  r.physAddress = std::move(address);
  return r;
}

AdapterInfo Adapter(std::string description, std::vector<BYTE> address) {
  AdapterInfo a;
  a.description = std::move(description);
  a.address = std::move(address);
  return a;
}

AdapterAddresses Addresses(std::vector<BYTE> address) {
  AdapterAddresses a;
  a.physicalAddress = std::move(address);
  return a;
}

struct SearchCase {
  const char* name;
  void (*setup)(FakeSources&);
  const wchar_t* expected;
  const char* calls;
};

const SearchCase kSearches[] = {
    {"an Ethernet row in the interface table ends the search",
     [](FakeSources& s) {
       s.table = {Row(24, {}), Row(6, kMac1)};
       s.info = {Adapter("nic", kMac2)};
     },
     L"00-1A-2B-3C-4D-5E", "T"},
    {"dial-up, all-zero, short and non-Ethernet rows are passed over",
     [](FakeSources& s) {
       s.table = {Row(6, {'D', 'E', 'S', 'T', 0, 7}), Row(6, {0, 0, 0, 0, 0, 0}),
                  Row(6, {1, 2, 3}), Row(71, kMac1)};
       s.info = {Adapter("nic", kMac2)};
     },
     L"DE-AD-BE-EF-00-01", "TNI"},
    {"one LAN adapter: NetBIOS answers",
     [](FakeSources& s) {
       s.netbiosOk = true;
       s.lanas = {3};
       s.status = {0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff, 0x99};
       s.info = {Adapter("nic", kMac2)};
     },
     L"AA-BB-CC-DD-EE-FF", "TNS"},
    {"two LAN adapters and no other answer: empty, not the placeholder",
     [](FakeSources& s) {
       s.netbiosOk = true;
       s.lanas = {0, 1};
     },
     L"", "TNITA"},
    {"two LAN adapters, but the adapter list answers",
     [](FakeSources& s) {
       s.netbiosOk = true;
       s.lanas = {0, 1};
       s.info = {Adapter("nic", kMac2)};
     },
     L"DE-AD-BE-EF-00-01", "TNI"},
    {"VMware adapters are filtered, case-sensitively; an empty address is passed over",
     [](FakeSources& s) {
       s.info = {Adapter("nic", {}), Adapter("VMware Virtual Ethernet Adapter for VMnet8", kMac1),
                 Adapter("my vmware nic", kMac2)};
     },
     L"DE-AD-BE-EF-00-01", "TNI"},
    {"only VMware adapters: the adapter addresses answer",
     [](FakeSources& s) {
       s.info = {Adapter("VMware Virtual Ethernet Adapter for VMnet1", kMac1)};
       s.addresses = {Addresses({}), Addresses({1, 2, 3, 4, 5, 6, 7, 8}), Addresses(kMac2)};
     },
     L"DE-AD-BE-EF-00-01", "TNITA"},
    {"no source answers: the placeholder",
     [](FakeSources& s) {
       s.tableOk = false;
       s.infoOk = false;
       s.addressesOk = false;
     },
     L"00-00-00-00-00-00", "TNITA"},
};

TEST(GetMacAddress, AsksTheSourcesInOrder) {
  for (const SearchCase& c : kSearches) {
    FakeSources sources;
    c.setup(sources);
    EXPECT_EQ(GetMacAddress(sources), c.expected) << c.name;
    EXPECT_EQ(sources.calls, c.calls) << c.name;
  }
}

TEST(NetPcInfoList, FillsEveryField) {
  AdapterInfo a;
  a.adapterName = "eth0";
  a.description = "e1000e eth0";
  a.address = {0x0a, 0x0b, 0xc0};
  a.comboIndex = 7;
  a.type = 6;
  a.ipAddress = "192.168.1.5";
  a.ipMask = "255.255.255.0";
  a.gateway = "192.168.1.1";
  AdapterInfo none;
  none.type = 99;
  auto list = NetPcInfoList({a, none});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].strIP, L"192.168.1.5");
  EXPECT_EQ(list[0].strMac, L"0A-0B-C0");
  EXPECT_EQ(list[0].strMask, L"255.255.255.0");
  EXPECT_EQ(list[0].strGateway, L"192.168.1.1");
  EXPECT_EQ(list[0].strDesc, L"e1000e eth0");
  EXPECT_EQ(list[0].strIndex, L"7");
  EXPECT_EQ(list[0].strName, L"eth0");
  EXPECT_EQ(list[0].strType, L"以太网");
  EXPECT_EQ(list[1].strMac, L"");
  EXPECT_EQ(list[1].strType, L"未知类型 99");
}

TEST(AdapterTypeName, NamesTheKnownTypes) {
  const std::pair<platform::DWORD, const wchar_t*> names[] = {
      {1, L"其它"}, {6, L"以太网"}, {9, L"令牌环"}, {15, L"FDDI"}, {23, L"PPP"},
      {24, L"回路"}, {28, L"Slip"}, {71, L"未知类型 71"}, {0, L"未知类型 0"},
  };
  for (const auto& [type, name] : names) EXPECT_EQ(AdapterTypeName(type), name) << type;
}

// The real services of this machine. The loopback interface is always there.
TEST(PlatformAdapters, DescribeThisMachine) {
  std::vector<InterfaceRow> table;
  ASSERT_TRUE(platform::GetInterfaceTable(table));
  bool loopback = false;
  for (const InterfaceRow& r : table) loopback |= r.type == platform::IF_TYPE_SOFTWARE_LOOPBACK;
  EXPECT_TRUE(loopback);

  std::vector<AdapterAddresses> all;
  ASSERT_TRUE(platform::GetAdaptersAddresses(all));
  ASSERT_FALSE(all.empty());
  for (const AdapterAddresses& a : all) {
    if (a.type == platform::IF_TYPE_SOFTWARE_LOOPBACK) {
      EXPECT_TRUE(a.physicalAddress.empty());
    }
  }

  std::vector<AdapterInfo> list;
  ASSERT_TRUE(platform::GetAdaptersInfo(list));
  for (const AdapterInfo& a : list) EXPECT_NE(a.adapterName, "lo");

  std::vector<BYTE> lanas;
  EXPECT_FALSE(platform::NetbiosEnumLanas(lanas));

  const std::wstring mac = GetMacAddress();
  ASSERT_EQ(mac.size(), 17u) << platform::WideToUtf8(mac);
  for (std::size_t i = 0; i < mac.size(); ++i) {
    const wchar_t c = mac[i];
    const bool ok = i % 3 == 2 ? c == L'-' : ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F'));
    EXPECT_TRUE(ok) << platform::WideToUtf8(mac);
  }

  // The kernel's own view: the first Ethernet card (by index) with a non-zero address: backed by
  // a device and carrying that device's permanent address (not ifb, veth, bridges...).
  std::string expected;
  int bestIndex = 1 << 30;
  std::ifstream dev("/proc/net/dev");
  std::string line;
  while (std::getline(dev, line)) {
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    name.erase(0, name.find_first_not_of(' '));
    std::ifstream typeFile("/sys/class/net/" + name + "/type");
    std::ifstream indexFile("/sys/class/net/" + name + "/ifindex");
    std::ifstream addressFile("/sys/class/net/" + name + "/address");
    int type = 0, index = 0;
    std::string address;
    if (!(typeFile >> type) || !(indexFile >> index) || !(addressFile >> address)) continue;
    bool wireless = std::filesystem::exists("/sys/class/net/" + name + "/phy80211") ||
                    std::filesystem::exists("/sys/class/net/" + name + "/wireless");
    bool device = std::filesystem::exists("/sys/class/net/" + name + "/device");
    std::ifstream assignFile("/sys/class/net/" + name + "/addr_assign_type");
    int assign = -1;
    assignFile >> assign;
    if (type != 1 || wireless || !device || assign != 0 || address == "00:00:00:00:00:00" ||
        index >= bestIndex)
      continue;
    bestIndex = index;
    expected = address;
  }
  if (expected.empty()) GTEST_SKIP() << "no Ethernet interface on this machine";
  for (char& c : expected) c = c == ':' ? '-' : static_cast<char>(std::toupper(c));
  EXPECT_EQ(platform::WideToUtf8(mac), expected);
}

}  // namespace
