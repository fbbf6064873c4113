// Which network interfaces count as the machine's network cards.
#include "posix/interface_kind.h"

#include <gtest/gtest.h>
#include <net/if_arp.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/netinfo.h"

using namespace platform;

namespace {

// These are the values of addressAssignment as ReadInterfaceFacts gives them. Per the rows below,
// file contents "0", "1" and "3" read as 0, 1 and 3, while a missing or unparsable file reads as
// -1.
constexpr int kUnknown = -1, kPerm = 0, kRandom = 1, kStolen = 2, kSet = 3;

// Hand-made facts paired with the type InterfaceTypeOf must give for them. what names the case in
// failure output.
struct Sample {
  const char* what;
  InterfaceFacts facts;
  DWORD type;
};

// Interfaces as a typical desktop, laptop, virtual machine or container host shows them.
const Sample kSamples[] = {
    {"PCI network card", {ARPHRD_ETHER, true, kPerm, false}, IF_TYPE_ETHERNET_CSMACD},
    {"virtual machine's virtio card", {ARPHRD_ETHER, true, kPerm, false}, IF_TYPE_ETHERNET_CSMACD},
    {"ifb0, random address at every boot", {ARPHRD_ETHER, false, kRandom, false}, IF_TYPE_PROP_VIRTUAL},
    {"veth pair end", {ARPHRD_ETHER, false, kRandom, false}, IF_TYPE_PROP_VIRTUAL},
    {"docker0 bridge, address set", {ARPHRD_ETHER, false, kSet, false}, IF_TYPE_PROP_VIRTUAL},
    {"bridge taking a port's address", {ARPHRD_ETHER, false, kStolen, false}, IF_TYPE_PROP_VIRTUAL},
    {"VLAN on a card, address stolen", {ARPHRD_ETHER, false, kStolen, false}, IF_TYPE_PROP_VIRTUAL},
    {"tap device", {ARPHRD_ETHER, false, kRandom, false}, IF_TYPE_PROP_VIRTUAL},
    {"virtual interface claiming a permanent address", {ARPHRD_ETHER, false, kPerm, false}, IF_TYPE_PROP_VIRTUAL},
    {"card without its own address (random)", {ARPHRD_ETHER, true, kRandom, false}, IF_TYPE_PROP_VIRTUAL},
    {"card whose address a program set", {ARPHRD_ETHER, true, kSet, false}, IF_TYPE_PROP_VIRTUAL},
    {"card whose assignment is not known", {ARPHRD_ETHER, true, kUnknown, false}, IF_TYPE_PROP_VIRTUAL},
    {"wireless card", {ARPHRD_ETHER, true, kPerm, true}, IF_TYPE_IEEE80211},
    {"wireless card with a random address", {ARPHRD_ETHER, true, kRandom, true}, IF_TYPE_IEEE80211},
    {"wireless monitor interface", {ARPHRD_IEEE80211_RADIOTAP, true, kPerm, true}, IF_TYPE_IEEE80211},
    {"loopback", {ARPHRD_LOOPBACK, false, kPerm, false}, IF_TYPE_SOFTWARE_LOOPBACK},
    {"dial-up link", {ARPHRD_PPP, false, kPerm, false}, IF_TYPE_PPP},
    {"serial line", {ARPHRD_SLIP, false, kPerm, false}, IF_TYPE_SLIP},
    {"token ring card", {ARPHRD_IEEE802_TR, true, kPerm, false}, IF_TYPE_ISO88025_TOKENRING},
    {"FDDI card", {ARPHRD_FDDI, true, kPerm, false}, IF_TYPE_FDDI},
    {"tun or WireGuard (no link layer)", {ARPHRD_NONE, false, kUnknown, false}, IF_TYPE_OTHER},
};

// Per the samples, an Ethernet-type interface counts as a card only with a bus device and a
// permanent address; otherwise it is virtual. Wireless facts give the 802.11 type even with a
// random address, and other hardware types map to their own kinds.
TEST(InterfaceTypeOf, OnlyDevicesWithTheirOwnPermanentAddressAreEthernetCards) {
  for (const Sample& s : kSamples) {
    EXPECT_EQ(InterfaceTypeOf(s.facts), s.type) << s.what;
  }
}

// A copy of the kernel's interface folder, made of plain files and folders.
class SysClassNet : public ::testing::Test {
 protected:
  // mkdtemp rewrites the X's in place, so the array must be writable. A failure stops the test
  // before root_ is set.
  void SetUp() override {
    char tmpl[] = "/tmp/classnet-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  // std::filesystem::remove_all removes the "device" symlinks themselves, not their targets, and
  // the targets under root_/bus go with root_.
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Lays out one interface folder: an optional addr_assign_type file, an optional "device" link to
  // a folder under root_/bus, and an optional phy80211 folder that marks it wireless.
  void Interface(const std::string& name, const char* assignType, bool device, bool phy80211 = false) {
    const std::filesystem::path dir = root_ / name;
    std::filesystem::create_directories(dir);
    if (assignType) std::ofstream(dir / "addr_assign_type") << assignType;
    // The kernel's "device" is a link to the bus device.
    if (device) {
      // The link target lives outside the interface's own folder, so "device" exists there only as
      // a link.
      std::filesystem::create_directories(root_ / "bus" / name);
      std::filesystem::create_directory_symlink(root_ / "bus" / name, dir / "device");
    }
    if (phy80211) std::filesystem::create_directories(dir / "phy80211");
  }

  // The hardware type is not read from the folder. It is passed through, and defaults to Ethernet.
  InterfaceFacts Read(const std::string& name, unsigned type = ARPHRD_ETHER) {
    return ReadInterfaceFacts(root_.string(), name, type);
  }

  std::filesystem::path root_;
};

TEST_F(SysClassNet, ReadsTheFactsTheDecisionNeeds) {
  Interface("eth0", "0\n", true);
  Interface("ifb0", "1\n", false);
  Interface("wlan0", "0\n", true, true);
  Interface("enx1", "3\n", true);
  // Content that is not a number, and a missing file ("old"), both read as kUnknown.
  Interface("odd", "garbage", true);
  Interface("old", nullptr, true);

  struct Row {
    const char* name;
    bool hasDevice;
    int assignment;
    bool wireless;
    DWORD type;
  };
  // "gone" has no folder at all, so every fact falls back: no device, unknown assignment and not
  // wireless.
  const Row rows[] = {
      {"eth0", true, kPerm, false, IF_TYPE_ETHERNET_CSMACD},
      {"ifb0", false, kRandom, false, IF_TYPE_PROP_VIRTUAL},
      {"wlan0", true, kPerm, true, IF_TYPE_IEEE80211},
      {"enx1", true, kSet, false, IF_TYPE_PROP_VIRTUAL},
      {"odd", true, kUnknown, false, IF_TYPE_PROP_VIRTUAL},
      {"old", true, kUnknown, false, IF_TYPE_PROP_VIRTUAL},
      {"gone", false, kUnknown, false, IF_TYPE_PROP_VIRTUAL},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    InterfaceFacts f = Read(r.name);
    // Every row echoes the type given to Read, since the folder holds no type.
    EXPECT_EQ(f.hardwareType, unsigned{ARPHRD_ETHER});
    EXPECT_EQ(f.hasDevice, r.hasDevice);
    EXPECT_EQ(f.addressAssignment, r.assignment);
    EXPECT_EQ(f.wireless, r.wireless);
    EXPECT_EQ(InterfaceTypeOf(f), r.type);
  }
}

// The base root_/inner is empty. Each listed name, joined and resolved, would reach real facts in
// root_ or root_/eth0. The all-default facts expected below show those facts are not read.
TEST_F(SysClassNet, NamesThatLeaveTheFolderGiveNoFacts) {
  // A real card's folder one level up would be found through "../".
  Interface("eth0", "0\n", true);
  // ".." would find a card's facts in the folder above as well.
  std::ofstream(root_ / "addr_assign_type") << "0\n";
  std::filesystem::create_directories(root_ / "device");
  std::filesystem::create_directories(root_ / "inner");
  for (const char* name : {"", ".", "..", "../eth0", "inner/../eth0"}) {
    SCOPED_TRACE(name);
    const std::string base = (root_ / "inner").string();
    // ReadInterfaceFacts is called directly, not through Read, so that inner is the folder
    // searched.
    InterfaceFacts f = ReadInterfaceFacts(base, name, ARPHRD_ETHER);
    EXPECT_FALSE(f.hasDevice);
    EXPECT_EQ(f.addressAssignment, kUnknown);
    EXPECT_EQ(InterfaceTypeOf(f), IF_TYPE_PROP_VIRTUAL);
  }
}

}  // namespace
