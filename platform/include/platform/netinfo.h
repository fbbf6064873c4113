#pragma once
// The machine's network adapters as the platform's four adapter services describe them.
// Each function fills its list in the order the system keeps the adapters and returns false
// when the service is not available or fails.
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// Interface types (MIB-II ifType / adapter Type numbers).
constexpr DWORD IF_TYPE_OTHER = 1;
constexpr DWORD IF_TYPE_ETHERNET_CSMACD = 6;
constexpr DWORD IF_TYPE_ISO88025_TOKENRING = 9;
constexpr DWORD IF_TYPE_FDDI = 15;
constexpr DWORD IF_TYPE_PPP = 23;
constexpr DWORD IF_TYPE_SOFTWARE_LOOPBACK = 24;
constexpr DWORD IF_TYPE_SLIP = 28;
constexpr DWORD IF_TYPE_PROP_VIRTUAL = 53;  // a virtual interface, not a network card
constexpr DWORD IF_TYPE_IEEE80211 = 71;

// One row of the interface table (ifIndex, ifType, ifPhysAddress), as the network management
// service walks it: in ascending index order.
struct InterfaceRow {
  DWORD index = 0;
  DWORD type = IF_TYPE_OTHER;
  std::vector<BYTE> physAddress;
};
bool GetInterfaceTable(std::vector<InterfaceRow>& rows);

// The NetBIOS adapter services: the LAN adapter numbers, and the status (whose first six bytes
// are the adapter address) of one of them after a reset.
bool NetbiosEnumLanas(std::vector<BYTE>& lanas);
bool NetbiosAdapterStatus(BYTE lana, std::vector<BYTE>& status);

// One entry of the IPv4 adapter list. Narrow strings are in the ANSI code page.
struct AdapterInfo {
  std::string adapterName;
  std::string description;
  std::vector<BYTE> address;
  DWORD comboIndex = 0;
  DWORD type = IF_TYPE_OTHER;
  std::string ipAddress;  // first address, dotted; "0.0.0.0" when there is none
  std::string ipMask;
  std::string gateway;
};
bool GetAdaptersInfo(std::vector<AdapterInfo>& adapters);

// One entry of the full adapter list (every family, loopback included).
struct AdapterAddresses {
  std::string adapterName;
  DWORD ifIndex = 0;
  DWORD type = IF_TYPE_OTHER;
  std::vector<BYTE> physicalAddress;
};
bool GetAdaptersAddresses(std::vector<AdapterAddresses>& adapters);

}  // namespace platform
