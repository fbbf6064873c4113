// Fuzzes entry names and extra fields: a safe name never climbs, never holds a separator inside
// a level, and the extra-field reader never reads outside its input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text.h"
#include "zip_entry_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  installer::ParseUtExtraField(std::span<const std::uint8_t>(data, size));
  std::wstring name = platform::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
  if (auto safe = installer::MakeSafeName(name)) {
    auto check = [](const std::wstring& level) {
      if (level.empty() || level == L"." || level == L".." || level.find_first_of(L"/\\") != std::wstring::npos ||
          level.find(L'\0') != std::wstring::npos) {
        std::abort();
      }
    };
    for (const auto& f : safe->folders) check(f);
    if (!safe->file.empty()) check(safe->file);
    if (safe->folders.empty() && safe->file.empty()) std::abort();
  }
  if (size >= 8) {
    std::uint32_t v = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
    std::uint32_t e = data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<std::uint32_t>(data[7]) << 24);
    if (installer::AttributesFromHost(v, e) & ~0x37u) std::abort();
  }
  return 0;
}
