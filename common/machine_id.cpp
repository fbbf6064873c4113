/*
 * Finds one network adapter's physical address to identify the machine, by asking a chain of
 * adapter sources through IAdapterSources. The default methods of IAdapterSources forward to the
 * platform, and tests override them to supply their own answers. GetMacAddress starts from the
 * placeholder and calls the From* helpers in a fixed order, moving on only while Found rejects the
 * current result. Each helper writes the result only when its source succeeds and yields an
 * address. NetPcInfoList and AdapterTypeName turn adapter-list records into text, and the
 * adapter-list helper reads the description and address from them.
 */
#include "common/machine_id.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "platform/text.h"

using namespace platform;

const wchar_t kMacPlaceholder[] = L"00-00-00-00-00-00";

// Each default method returns the platform call's success flag unchanged, so a failing service
// makes the matching helper leave the result as it was.
bool IAdapterSources::InterfaceTable(std::vector<InterfaceRow>& rows) {
  return GetInterfaceTable(rows);
}
bool IAdapterSources::NetbiosEnumLanas(std::vector<BYTE>& lanas) {
  return platform::NetbiosEnumLanas(lanas);
}
bool IAdapterSources::NetbiosAdapterStatus(BYTE lana, std::vector<BYTE>& status) {
  return platform::NetbiosAdapterStatus(lana, status);
}
bool IAdapterSources::AdaptersInfo(std::vector<AdapterInfo>& adapters) {
  return GetAdaptersInfo(adapters);
}
bool IAdapterSources::AdaptersAddresses(std::vector<AdapterAddresses>& adapters) {
  return GetAdaptersAddresses(adapters);
}

namespace {

// Both the empty string and the placeholder count as not found, so an empty answer from NetBIOS
// still lets the later sources try.
bool Found(const std::wstring& result) { return !result.empty() && result != kMacPlaceholder; }

std::wstring FormatSix(const BYTE* b) {
  // Seventeen characters plus the terminator; only the first six bytes are read, and every caller
  // checks there are at least six.
  wchar_t text[18];
  std::swprintf(text, 18, L"%02X-%02X-%02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
  return text;
}

// The length is given explicitly so an embedded zero byte is compared too: with n = 5, "DEST\0"
// requires the fifth byte to be 0.
bool StartsWith(const std::vector<BYTE>& bytes, const char* prefix, std::size_t n) {
  return bytes.size() >= n && std::equal(prefix, prefix + n, bytes.begin(),
                                         [](char c, BYTE b) { return static_cast<BYTE>(c) == b; });
}

// The interface table: the first Ethernet interface with a real address. A dial-up adapter's
// address begins "DEST" and a zero byte; an address shorter than six bytes cannot name the
// machine and is passed over.
void FromInterfaceTable(IAdapterSources& sources, std::wstring& result) {
  std::vector<InterfaceRow> rows;
  if (!sources.InterfaceTable(rows)) return;
  for (const InterfaceRow& row : rows) {
    if (row.type != IF_TYPE_ETHERNET_CSMACD) continue;
    const std::vector<BYTE>& a = row.physAddress;
    // Checked before StartsWith and all_of, which both read the first six bytes.
    if (a.size() < 6) continue;
    if (StartsWith(a, "DEST\0", 5)) continue;
    if (std::all_of(a.begin(), a.begin() + 6, [](BYTE b) { return b == 0; })) continue;
    result = FormatSix(a.data());
    return;
  }
}

// NetBIOS: with more than one LAN adapter the answer is deliberately empty.
void FromNetbios(IAdapterSources& sources, std::wstring& result) {
  std::vector<BYTE> lanas;
  if (!sources.NetbiosEnumLanas(lanas)) return;
  // Clearing makes the result empty, which Found rejects, so later sources still try; if none
  // answers, GetMacAddress returns the empty string.
  if (lanas.size() > 1) {
    result.clear();
    return;
  }
  // Only the first LAN adapter is asked, because every path through the body returns; with no
  // adapters the result is left as it was.
  for (BYTE lana : lanas) {
    std::vector<BYTE> status;
    if (!sources.NetbiosAdapterStatus(lana, status)) return;
    if (status.size() < 6) return;
    result = FormatSix(status.data());
    return;
  }
}

// The adapter list: the first adapter with an address whose description does not name VMware.
void FromAdapterList(IAdapterSources& sources, std::wstring& result) {
  std::vector<AdapterInfo> adapters;
  if (!sources.AdaptersInfo(adapters)) return;
  // Works on the text records, so strMac is already dash-joined uppercase hex of whatever length
  // the adapter reports.
  for (const stNetPcInfo& info : NetPcInfoList(adapters)) {
    if (info.strMac.empty() || info.strDesc.find(L"VMware") != std::wstring::npos) continue;
    result = info.strMac;
    return;
  }
}

// The adapter addresses: the first adapter whose physical address has six bytes.
void FromAdapterAddresses(IAdapterSources& sources, std::wstring& result) {
  std::vector<AdapterAddresses> adapters;
  if (!sources.AdaptersAddresses(adapters)) return;
  for (const AdapterAddresses& a : adapters) {
    // Requires exactly six bytes, whereas the interface table accepts longer addresses and formats
    // their first six.
    if (a.physicalAddress.size() != 6) continue;
    result = FormatSix(a.physicalAddress.data());
    return;
  }
}

}  // namespace

std::wstring AdapterTypeName(DWORD type) {
  switch (type) {
    case IF_TYPE_OTHER: return L"其它";
    case IF_TYPE_ETHERNET_CSMACD: return L"以太网";
    case IF_TYPE_ISO88025_TOKENRING: return L"令牌环";
    case IF_TYPE_FDDI: return L"FDDI";
    case IF_TYPE_PPP: return L"PPP";
    case IF_TYPE_SOFTWARE_LOOPBACK: return L"回路";
    case IF_TYPE_SLIP: return L"Slip";
    default: {
      wchar_t text[32];
      // For example, type 999 gives "未知类型 999".
      std::swprintf(text, 32, L"未知类型 %ld", static_cast<long>(type));
      return text;
    }
  }
}

std::vector<stNetPcInfo> NetPcInfoList(const std::vector<AdapterInfo>& adapters) {
  std::vector<stNetPcInfo> list;
  list.reserve(adapters.size());
  for (const AdapterInfo& a : adapters) {
    stNetPcInfo info;
    info.strIP = AnsiToWide(a.ipAddress);
    for (std::size_t i = 0; i < a.address.size(); ++i) {
      wchar_t pair[4];
      // Each byte becomes two uppercase digits, for example 10 gives "0A"; four characters hold
      // the two digits and the terminator.
      std::swprintf(pair, 4, L"%.2X", a.address[i]);
      info.strMac += pair;
      if (i + 1 < a.address.size()) info.strMac += L'-';
    }
    info.strMask = AnsiToWide(a.ipMask);
    info.strGateway = AnsiToWide(a.gateway);
    info.strDesc = AnsiToWide(a.description);
    info.strIndex = std::to_wstring(static_cast<int>(a.comboIndex));
    info.strName = AnsiToWide(a.adapterName);
    info.strType = AdapterTypeName(a.type);
    list.push_back(std::move(info));
  }
  return list;
}

std::wstring GetMacAddress(IAdapterSources& sources) {
  // Starting from the placeholder means a failing first source leaves a value Found rejects, and
  // the placeholder is returned if no source answers.
  std::wstring result = kMacPlaceholder;
  FromInterfaceTable(sources, result);
  if (!Found(result)) FromNetbios(sources, result);
  if (!Found(result)) FromAdapterList(sources, result);
  if (!Found(result)) FromInterfaceTable(sources, result);
  if (!Found(result)) FromAdapterAddresses(sources, result);
  // Uppercases every character with towupper, so the result is uniform whichever source answered.
  for (wchar_t& c : result) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return result;
}

std::wstring GetMacAddress() {
  IAdapterSources platformSources;
  return GetMacAddress(platformSources);
}
