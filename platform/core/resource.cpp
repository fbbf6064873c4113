// The resource tables registered at start-up.
#include <mutex>
#include <vector>

#include "core/resource_table.h"

namespace platform {
namespace {

// One registered array of blobs. Only its pointer is kept, so the array must stay alive for as
// long as lookups may run.
struct Table {
  const ResourceBlob* blobs;
  std::size_t count;
};

// Built on first use, so a registration made while static objects are still being initialised
// finds the vector and its mutex ready.
std::vector<Table>& Tables() {
  static std::vector<Table> tables;
  return tables;
}

std::mutex& TablesMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

ResourceRegistration::ResourceRegistration(const ResourceBlob* blobs, std::size_t count) {
  std::lock_guard lock(TablesMutex());
  Tables().push_back({blobs, count});
}

// Tables are searched in registration order, and each array from its start. The first blob
// matching both id and type wins, so a later duplicate is never returned.
std::optional<std::span<const std::uint8_t>> FindRegisteredResource(int id, const std::wstring& type) {
  std::lock_guard lock(TablesMutex());
  for (const Table& t : Tables()) {
    for (std::size_t i = 0; i < t.count; ++i) {
      const ResourceBlob& b = t.blobs[i];
      if (b.id == id && type == b.type) {
        return std::span<const std::uint8_t>(b.begin, static_cast<std::size_t>(b.end - b.begin));
      }
    }
  }
  return std::nullopt;
}

}  // namespace platform

namespace platform {

std::wstring ResourceProtocolAddress(std::wstring_view modulePath, std::wstring_view name) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  static const std::wstring_view kCut = L"\"#%/<>?\\^`{|}";
  std::wstring out = L"res://";
  for (wchar_t c : modulePath) {
    if (c <= 0x20 || c == 0x7F || kCut.find(c) != std::wstring_view::npos) {
      out += L'%';
      out += kHex[(c >> 4) & 15];
      out += kHex[c & 15];
    } else {
      out += c;
    }
  }
  out += L'/';
  out += name;
  return out;
}

}  // namespace platform
