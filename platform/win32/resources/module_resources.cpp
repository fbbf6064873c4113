// Resources of a Windows program are the module's own resources (compiled from the script that
// add_resources generates): numbered, of a named type. Tables registered at start-up (programs
// built the other way) are searched after them. HTML pages are named resources the browser loads
// through the res: protocol.
#include "core/resource_table.h"
#include "win32/services/module_path.h"
#include "win32/win32_sdk.h"

namespace platform {
namespace {

// The module that holds this code: the program, or the library it was linked into.
::HMODULE OwnModule() {
  ::HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

std::optional<std::span<const std::uint8_t>> FromModule(::HMODULE module, int id, const std::wstring& type) {
  // Numbers are 16 bits; a type that is empty or starts with '#' would be read as a number.
  if (id <= 0 || id > 0xFFFF || type.empty() || type[0] == L'#') return std::nullopt;
  ::HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), type.c_str());
  if (!found) return std::nullopt;
  ::HGLOBAL loaded = ::LoadResource(module, found);
  const ::DWORD size = ::SizeofResource(module, found);
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (!bytes) return std::nullopt;
  return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), size);
}

}  // namespace

std::optional<std::span<const std::uint8_t>> FindResource(int id, const std::wstring& type) {
  const ::HMODULE program = ::GetModuleHandleW(nullptr);
  if (auto found = FromModule(program, id, type)) return found;
  const ::HMODULE own = OwnModule();
  if (own && own != program) {
    if (auto found = FromModule(own, id, type)) return found;
  }
  return FindRegisteredResource(id, type);
}

std::optional<std::wstring> HtmlResourceAddress(const std::wstring& name) {
  // A name that starts with '#' would be read as a number.
  if (name.empty() || name[0] == L'#') return std::nullopt;
  const ::HMODULE program = ::GetModuleHandleW(nullptr);
  const ::HMODULE own = OwnModule();
  for (::HMODULE module : {program, own}) {
    if (!module || !::FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(23))) continue;  // RT_HTML
    const std::wstring path = win32::ModuleFileName(module);
    if (!path.empty()) return ResourceProtocolAddress(path, name);
  }
  return std::nullopt;
}

}  // namespace platform
