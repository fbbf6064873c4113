// Fuzzes the registry store's text and the user-dirs file: reading never fails hard, and the
// store's own writing reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/folders.h"
#include "posix/registry_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string once = platform::RegistryDocument::Parse(text).Serialize();
  std::string twice = platform::RegistryDocument::Parse(once).Serialize();
  if (once != twice) std::abort();
  platform::LookupUserDir(text, "XDG_DESKTOP_DIR", L"/home/p");
  return 0;
}
