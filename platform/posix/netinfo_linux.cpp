// The adapter services of platform/netinfo.h on Linux: the interface table from a netlink link
// dump (only cards with their own permanent address count as Ethernet, see interface_kind.h), the adapter lists from getifaddrs with the driver name (ethtool) as the description and
// the default gateways from the kernel's routing table. NetBIOS does not exist here.
// The C library's interface headers come before the kernel's, which then leave out what the
// former already define.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <sys/ioctl.h>
// (the kernel's own)
#include <linux/ethtool.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sockios.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/netinfo.h"
#include "posix/interface_kind.h"

namespace platform {
namespace {

// The interface type as the adapter services report it (see posix/interface_kind.h).
DWORD TypeOf(unsigned hatype, const std::string& name) {
  return InterfaceTypeOf(ReadInterfaceFacts("/sys/class/net", name, hatype));
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The kernel driver's name of an interface, or "" when it does not say.
std::string DriverName(int sock, const std::string& name) {
  if (sock < 0 || name.size() >= IFNAMSIZ) return {};
  ethtool_drvinfo info{};
  info.cmd = ETHTOOL_GDRVINFO;
  ifreq req{};
  std::memcpy(req.ifr_name, name.c_str(), name.size());
  req.ifr_data = reinterpret_cast<char*>(&info);
  if (ioctl(sock, SIOCETHTOOL, &req) != 0) return {};
  return std::string(info.driver, strnlen(info.driver, sizeof info.driver));
}

// What the adapter list shows as description: VMware's virtual host adapters (driver "vmnet")
// describe themselves as VMware adapters, as they do elsewhere; any other adapter by its driver
// and interface name.
std::string Description(const std::string& driver, const std::string& name) {
  if (driver == "vmnet") return "VMware Virtual Ethernet Adapter for " + name;
  return driver.empty() ? name : driver + " " + name;
}

// Default gateways per interface name from the routing table.
std::map<std::string, std::string> DefaultGateways() {
  std::map<std::string, std::string> out;
  std::ifstream in("/proc/net/route");
  std::string line;
  std::getline(in, line);  // column titles
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string iface, dest, gateway;
    if (!(fields >> iface >> dest >> gateway)) continue;
    if (dest != "00000000" || out.count(iface)) continue;
    unsigned long raw = std::strtoul(gateway.c_str(), nullptr, 16);
    in_addr addr{};
    addr.s_addr = static_cast<in_addr_t>(raw);  // the table holds it in network order already
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &addr, text, sizeof text);
    out[iface] = text;
  }
  return out;
}

struct Interface {
  std::string name;
  unsigned index = 0;
  unsigned hatype = 0;
  unsigned flags = 0;
  std::vector<BYTE> address;
  std::string ip, mask;
};

bool ListInterfaces(std::vector<Interface>& out) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  std::map<std::string, Interface> byName;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name || !a->ifa_addr) continue;
    Interface& it = byName[a->ifa_name];
    it.name = a->ifa_name;
    it.flags = a->ifa_flags;
    if (a->ifa_addr->sa_family == AF_PACKET) {
      auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
      it.index = static_cast<unsigned>(ll->sll_ifindex);
      it.hatype = ll->sll_hatype;
      std::size_t len = std::min<std::size_t>(ll->sll_halen, sizeof ll->sll_addr);
      it.address.assign(ll->sll_addr, ll->sll_addr + len);
    } else if (a->ifa_addr->sa_family == AF_INET && it.ip.empty()) {
      char text[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text,
                sizeof text);
      it.ip = text;
      if (a->ifa_netmask) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr, text,
                  sizeof text);
        it.mask = text;
      }
    }
  }
  freeifaddrs(list);
  out.clear();
  for (auto& [name, it] : byName) {
    if (it.index == 0) it.index = if_nametoindex(name.c_str());
    if (it.index != 0) out.push_back(std::move(it));
  }
  std::sort(out.begin(), out.end(),
            [](const Interface& a, const Interface& b) { return a.index < b.index; });
  return true;
}

}  // namespace

bool GetInterfaceTable(std::vector<InterfaceRow>& rows) {
  rows.clear();
  Fd sock(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
  if (sock.get() < 0) return false;
  timeval wait{2, 0};  // the kernel answers at once; never hang on a broken socket
  setsockopt(sock.get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  struct {
    nlmsghdr header;
    ifinfomsg info;
  } request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = RTM_GETLINK;
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  request.header.nlmsg_seq = 1;
  request.info.ifi_family = AF_UNSPEC;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (sendto(sock.get(), &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel),
             sizeof kernel) < 0)
    return false;

  std::vector<char> buffer(32768);
  for (;;) {
    ssize_t n = recv(sock.get(), buffer.data(), buffer.size(), 0);
    if (n <= 0) return false;
    const std::size_t size = static_cast<std::size_t>(n);
    for (std::size_t off = 0; off + sizeof(nlmsghdr) <= size;) {
      auto* h = reinterpret_cast<nlmsghdr*>(buffer.data() + off);
      if (h->nlmsg_len < sizeof(nlmsghdr) || h->nlmsg_len > size - off) break;
      off += NLMSG_ALIGN(h->nlmsg_len);
      if (h->nlmsg_type == NLMSG_DONE) {
        std::sort(rows.begin(), rows.end(),
                  [](const InterfaceRow& a, const InterfaceRow& b) { return a.index < b.index; });
        return true;
      }
      if (h->nlmsg_type == NLMSG_ERROR) return false;
      if (h->nlmsg_type != RTM_NEWLINK || h->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) continue;
      auto* info = static_cast<ifinfomsg*>(NLMSG_DATA(h));
      InterfaceRow row;
      row.index = static_cast<DWORD>(info->ifi_index);
      std::string name;
      int attrLen = static_cast<int>(IFLA_PAYLOAD(h));
      for (auto* at = IFLA_RTA(info); RTA_OK(at, attrLen); at = RTA_NEXT(at, attrLen)) {
        auto* data = static_cast<const BYTE*>(RTA_DATA(at));
        std::size_t len = RTA_PAYLOAD(at);
        if (at->rta_type == IFLA_ADDRESS) row.physAddress.assign(data, data + len);
        if (at->rta_type == IFLA_IFNAME)
          name.assign(reinterpret_cast<const char*>(data),
                      strnlen(reinterpret_cast<const char*>(data), len));
      }
      row.type = TypeOf(info->ifi_type, name);
      rows.push_back(std::move(row));
    }
  }
}

bool NetbiosEnumLanas(std::vector<BYTE>& lanas) {
  lanas.clear();
  return false;
}

bool NetbiosAdapterStatus(BYTE, std::vector<BYTE>& status) {
  status.clear();
  return false;
}

bool GetAdaptersInfo(std::vector<AdapterInfo>& adapters) {
  adapters.clear();
  std::vector<Interface> list;
  if (!ListInterfaces(list)) return false;
  Fd sock(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  const auto gateways = DefaultGateways();
  for (const Interface& it : list) {
    if (it.flags & IFF_LOOPBACK) continue;
    AdapterInfo a;
    a.adapterName = it.name;
    a.description = Description(DriverName(sock.get(), it.name), it.name);
    a.address = it.address;
    a.comboIndex = it.index;
    a.type = TypeOf(it.hatype, it.name);
    a.ipAddress = it.ip.empty() ? "0.0.0.0" : it.ip;
    a.ipMask = it.mask.empty() ? "0.0.0.0" : it.mask;
    auto gw = gateways.find(it.name);
    a.gateway = gw == gateways.end() ? "0.0.0.0" : gw->second;
    adapters.push_back(std::move(a));
  }
  return true;
}

bool GetAdaptersAddresses(std::vector<AdapterAddresses>& adapters) {
  adapters.clear();
  std::vector<Interface> list;
  if (!ListInterfaces(list)) return false;
  for (const Interface& it : list) {
    AdapterAddresses a;
    a.adapterName = it.name;
    a.ifIndex = it.index;
    a.type = TypeOf(it.hatype, it.name);
    // The loopback interface has no physical address.
    if (!(it.flags & IFF_LOOPBACK)) a.physicalAddress = it.address;
    adapters.push_back(std::move(a));
  }
  return true;
}

}  // namespace platform
