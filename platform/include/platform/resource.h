#pragma once
// Resources compiled into the program: numbered blobs of a named type ("PNG", "ALLNEED", ...).
// Programs declare them in CMake with add_resources(); the generated table registers itself
// before main() runs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

struct ResourceBlob {
  const wchar_t* type;
  int id;
  const unsigned char* begin;
  const unsigned char* end;
};

// One static object per generated table; adds the table to the process-wide list.
class ResourceRegistration {
 public:
  ResourceRegistration(const ResourceBlob* blobs, std::size_t count);
};

// The bytes of resource `id` of type `type`, or nothing when the program carries no such resource.
std::optional<std::span<const std::uint8_t>> FindResource(int id, const std::wstring& type);

}  // namespace platform
