#pragma once
// The machine's identity for the usage report: the physical address of one network adapter.
#include <string>
#include <vector>

#include "platform/netinfo.h"

// One adapter of the adapter list, as text.
struct stNetPcInfo {
  std::wstring strIP;
  std::wstring strMac;
  std::wstring strMask;
  std::wstring strGateway;
  std::wstring strDesc;
  std::wstring strIndex;
  std::wstring strName;
  std::wstring strType;
};

// The adapter services the search asks. The default forwards to the platform; tests supply
// their own answers.
class IAdapterSources {
 public:
  virtual ~IAdapterSources() = default;
  virtual bool InterfaceTable(std::vector<platform::InterfaceRow>& rows);
  virtual bool NetbiosEnumLanas(std::vector<platform::BYTE>& lanas);
  virtual bool NetbiosAdapterStatus(platform::BYTE lana, std::vector<platform::BYTE>& status);
  virtual bool AdaptersInfo(std::vector<platform::AdapterInfo>& adapters);
  virtual bool AdaptersAddresses(std::vector<platform::AdapterAddresses>& adapters);
};

extern const wchar_t kMacPlaceholder[];  // "00-00-00-00-00-00"

// The adapter type in words ("以太网", "未知类型 %ld"...).
std::wstring AdapterTypeName(platform::DWORD type);

// One record per adapter of the list, in the list's order.
std::vector<stNetPcInfo> NetPcInfoList(const std::vector<platform::AdapterInfo>& adapters);

// The first usable physical address, found by asking the interface table, NetBIOS, the adapter
// list, the interface table again and the adapter addresses, in this order: six pairs of
// uppercase hexadecimal digits joined by "-"; the placeholder when no source answers; the empty
// string when NetBIOS reports more than one LAN adapter and no later source answers.
std::wstring GetMacAddress();
std::wstring GetMacAddress(IAdapterSources& sources);
