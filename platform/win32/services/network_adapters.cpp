// The machine's network adapters through the IP helper and NetBIOS services.
#include <cstring>

#include "platform/netinfo.h"
#include "win32/win32_sdk.h"
#include <iphlpapi.h>
#include <nb30.h>

namespace platform {
namespace {

// Each retry allocates the size that the previous call wrote back, so four tables that keep
// growing in a row end in failure.
constexpr int kAttempts = 4;  // the tables may grow between asking for the size and the copy

std::vector<BYTE> Bytes(const unsigned char* p, std::size_t n) { return std::vector<BYTE>(p, p + n); }

}  // namespace

// Probes the size with a null table first; any answer other than ERROR_INSUFFICIENT_BUFFER,
// success included, returns false with rows left empty.
bool GetInterfaceTable(std::vector<InterfaceRow>& rows) {
  rows.clear();
  ::ULONG size = 0;
  if (::GetIfTable(nullptr, &size, TRUE) != ERROR_INSUFFICIENT_BUFFER) return false;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::vector<unsigned char> buf(size);
    auto* table = reinterpret_cast<::MIB_IFTABLE*>(buf.data());
    const ::DWORD rc = ::GetIfTable(table, &size, TRUE);  // sorted by index
    if (rc == ERROR_INSUFFICIENT_BUFFER) continue;
    if (rc != NO_ERROR) return false;
    for (::DWORD i = 0; i < table->dwNumEntries; ++i) {
      const ::MIB_IFROW& row = table->table[i];
      InterfaceRow out;
      out.index = static_cast<DWORD>(row.dwIndex);
      out.type = static_cast<DWORD>(row.dwType);
      // The length is clamped to the fixed bPhysAddr array, so a reported length of 6 copies six
      // bytes but an oversized one never reads past the row.
      out.physAddress = Bytes(row.bPhysAddr, std::min<::DWORD>(row.dwPhysAddrLen, MAXLEN_PHYSADDR));
      rows.push_back(std::move(out));
    }
    return true;
  }
  return false;
}

bool NetbiosEnumLanas(std::vector<BYTE>& lanas) {
  lanas.clear();
  ::LANA_ENUM e{};
  ::NCB ncb{};
  ncb.ncb_command = NCBENUM;
  ncb.ncb_buffer = reinterpret_cast<::UCHAR*>(&e);
  ncb.ncb_length = sizeof e;
  if (::Netbios(&ncb) != NRC_GOODRET) return false;
  // The count is also bounded by the lana array's size, MAX_LANA + 1 entries.
  for (int i = 0; i < e.length && i < MAX_LANA + 1; ++i) lanas.push_back(e.lana[i]);
  return true;
}

bool NetbiosAdapterStatus(BYTE lana, std::vector<BYTE>& status) {
  status.clear();
  ::NCB ncb{};
  ncb.ncb_command = NCBRESET;
  ncb.ncb_lana_num = lana;
  // The status query is made only after a reset of the same LANA succeeds; if either fails, status
  // stays empty.
  if (::Netbios(&ncb) != NRC_GOODRET) return false;
  // There is room for the adapter record and 30 name entries, but only the adapter record is
  // copied out below.
  struct {
    ::ADAPTER_STATUS adapter;
    ::NAME_BUFFER names[30];
  } answer{};
  ncb = ::NCB{};
  ncb.ncb_command = NCBASTAT;
  ncb.ncb_lana_num = lana;
  // A call name of '*' padded with spaces addresses the local adapter.
  std::memset(ncb.ncb_callname, ' ', NCBNAMSZ);
  ncb.ncb_callname[0] = '*';
  ncb.ncb_buffer = reinterpret_cast<::UCHAR*>(&answer);
  ncb.ncb_length = sizeof answer;
  if (::Netbios(&ncb) != NRC_GOODRET) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(&answer.adapter);
  status = Bytes(p, sizeof answer.adapter);
  return true;
}

bool GetAdaptersInfo(std::vector<AdapterInfo>& adapters) {
  adapters.clear();
  ::ULONG size = 0;
  ::DWORD rc = ::GetAdaptersInfo(nullptr, &size);
  // No adapters counts as success with an empty list.
  if (rc == ERROR_NO_DATA) return true;
  if (rc != ERROR_BUFFER_OVERFLOW) return false;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::vector<unsigned char> buf(size);
    auto* first = reinterpret_cast<::IP_ADAPTER_INFO*>(buf.data());
    rc = ::GetAdaptersInfo(first, &size);
    if (rc == ERROR_BUFFER_OVERFLOW) continue;
    if (rc != NO_ERROR) return false;
    for (const ::IP_ADAPTER_INFO* a = first; a; a = a->Next) {
      AdapterInfo out;
      out.adapterName = a->AdapterName;
      out.description = a->Description;
      out.address = Bytes(a->Address, std::min<::UINT>(a->AddressLength, MAX_ADAPTER_ADDRESS_LENGTH));
      out.comboIndex = static_cast<DWORD>(a->ComboIndex);
      out.type = static_cast<DWORD>(a->Type);
      out.ipAddress = a->IpAddressList.IpAddress.String;
      out.ipMask = a->IpAddressList.IpMask.String;
      out.gateway = a->GatewayList.IpAddress.String;
      if (out.ipAddress.empty()) out.ipAddress = "0.0.0.0";
      adapters.push_back(std::move(out));
    }
    return true;
  }
  return false;
}

bool GetAdaptersAddresses(std::vector<AdapterAddresses>& adapters) {
  adapters.clear();
  ::ULONG size = 16 * 1024;
  // The anycast, multicast and DNS server lists are never read here, so they are left out of the
  // answer.
  const ::ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::vector<unsigned char> buf(size);
    auto* first = reinterpret_cast<::IP_ADAPTER_ADDRESSES*>(buf.data());
    const ::ULONG rc = ::GetAdaptersAddresses(AF_UNSPEC, flags, nullptr, first, &size);
    if (rc == ERROR_BUFFER_OVERFLOW) continue;
    if (rc == ERROR_NO_DATA) return true;
    if (rc != NO_ERROR) return false;
    for (const ::IP_ADAPTER_ADDRESSES* a = first; a; a = a->Next) {
      AdapterAddresses out;
      // AdapterName can be null, and in that case it becomes an empty string.
      out.adapterName = a->AdapterName ? a->AdapterName : "";
      out.ifIndex = static_cast<DWORD>(a->IfIndex);
      out.type = static_cast<DWORD>(a->IfType);
      // As with the other tables, the length is clamped to the array's size.
      out.physicalAddress =
          Bytes(a->PhysicalAddress, std::min<::ULONG>(a->PhysicalAddressLength, MAX_ADAPTER_ADDRESS_LENGTH));
      adapters.push_back(std::move(out));
    }
    return true;
  }
  return false;
}

}  // namespace platform
