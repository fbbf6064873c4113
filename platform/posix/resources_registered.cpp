// Programs here carry their resources in the tables add_resources registers.
#include "core/resource_table.h"

namespace platform {

std::optional<std::span<const std::uint8_t>> FindResource(int id, const std::wstring& type) {
  return FindRegisteredResource(id, type);
}

}  // namespace platform

namespace platform {

std::optional<std::wstring> HtmlResourceAddress(const std::wstring&) { return std::nullopt; }

}  // namespace platform
