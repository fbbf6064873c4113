#pragma once
// Resources compiled into the program: numbered blobs of a named type ("PNG", "ALLNEED", ...).
// Programs declare them in CMake with add_resources(); the generated table registers itself
// before main() runs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// The address the embedded browser loads HTML resource `name` by (a named resource of the HTML
// type, in the program or in the library this code was linked into), or nothing where programs
// carry no such resources: the desktop engines there show inline documents instead. Text after a
// "#" appended to it reaches the page as its address's fragment.
std::optional<std::wstring> HtmlResourceAddress(const std::wstring& name);

// "res://", the module's path, "/" and the resource's name. The path is percent-encoded where a
// character would end or change the address (blanks, "%", "#", "?", "\\", quotes and the like);
// letters of any script stay as they are.
std::wstring ResourceProtocolAddress(std::wstring_view modulePath, std::wstring_view name);

}  // namespace platform
