/*
 * Turns facts read from an interface's sysfs-style folder into an interface type number.
 * ReadInterfaceFacts fills InterfaceFacts from files under classNet/name, and InterfaceTypeOf maps
 * those facts to an IF_TYPE_* value.
 */
#include "posix/interface_kind.h"

#include <net/if_arp.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/netinfo.h"

namespace platform {
namespace {

constexpr int kPermanentAddress = 0;  // NET_ADDR_PERM

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// Rejects names that would leave classNet or cut the path short, such as "..", "a/b" or one
// holding a NUL byte.
bool SafeName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

DWORD InterfaceTypeOf(const InterfaceFacts& f) {
  switch (f.hardwareType) {
    case ARPHRD_ETHER:
      if (f.wireless) return IF_TYPE_IEEE80211;
      // An Ethernet link counts as a card only with a device folder and a permanent address; an
      // unknown assignment (-1) falls to virtual.
      if (f.hasDevice && f.addressAssignment == kPermanentAddress) return IF_TYPE_ETHERNET_CSMACD;
      return IF_TYPE_PROP_VIRTUAL;
    case ARPHRD_IEEE802:
    case ARPHRD_IEEE802_TR:
      return IF_TYPE_ISO88025_TOKENRING;
    case ARPHRD_FDDI:
      return IF_TYPE_FDDI;
    case ARPHRD_PPP:
      return IF_TYPE_PPP;
    case ARPHRD_LOOPBACK:
      return IF_TYPE_SOFTWARE_LOOPBACK;
    case ARPHRD_SLIP:
    case ARPHRD_CSLIP:
    case ARPHRD_SLIP6:
    case ARPHRD_CSLIP6:
      return IF_TYPE_SLIP;
    case ARPHRD_IEEE80211:
    case ARPHRD_IEEE80211_PRISM:
    case ARPHRD_IEEE80211_RADIOTAP:
      return IF_TYPE_IEEE80211;
    default:
      return IF_TYPE_OTHER;
  }
}

InterfaceFacts ReadInterfaceFacts(const std::string& classNet, const std::string& name, unsigned hardwareType) {
  InterfaceFacts f;
  f.hardwareType = hardwareType;
  if (!SafeName(name)) return f;
  const std::string base = classNet + "/" + name;
  f.hasDevice = Exists(base + "/device");
  f.wireless = Exists(base + "/wireless") || Exists(base + "/phy80211");
  std::ifstream in(base + "/addr_assign_type");
  int value = -1;
  // A missing file, unreadable text or negative value keeps the default -1.
  if (in >> value && value >= 0) f.addressAssignment = value;
  return f;
}

}  // namespace platform
