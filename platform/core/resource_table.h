#pragma once
// The resource tables programs register at start-up (add_resources on platforms whose programs
// carry no resources of the system's own).
#include <optional>
#include <span>
#include <string>

#include "platform/resource.h"

namespace platform {

// The bytes of resource `id` of type `type` in the registered tables, or nothing.
std::optional<std::span<const std::uint8_t>> FindRegisteredResource(int id, const std::wstring& type);

}  // namespace platform
