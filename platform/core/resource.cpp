// The resource tables registered at start-up.
#include <mutex>
#include <vector>

#include "core/resource_table.h"

namespace platform {
namespace {

struct Table {
  const ResourceBlob* blobs;
  std::size_t count;
};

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
