// Address splitting and canonicalisation on arbitrary input: whatever it accepts as http or
// https must be safe to put on the wire, and splitting its own output gives the same parts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/url_parts.h"
#include "platform/text.h"

namespace {

void Check(const std::wstring& url) {
  UrlParts parts;
  if (!ParseUrl(url, parts)) return;
  if (parts.service != UrlService::Http && parts.service != UrlService::Https) return;
  if (parts.server.empty() || parts.port == 0 || parts.object.empty() || parts.object[0] != L'/')
    std::abort();
  for (wchar_t c : parts.object)
    if (c <= 0x20 || c >= 0x7F || c == L'#') std::abort();
  for (wchar_t c : parts.server)
    if (c <= 0x20 || c >= 0x7F || c == L'/' || c == L'@' || c == L'?' || c == L'#') std::abort();

  std::wstring server = parts.server.find(L':') != std::wstring::npos ? L"[" + parts.server + L"]"
                                                                      : parts.server;
  std::wstring again = (parts.service == UrlService::Https ? L"https://" : L"http://") + server +
                       L":" + std::to_wstring(parts.port) + parts.object;
  UrlParts second;
  if (!ParseUrl(again, second) || second.server != parts.server || second.port != parts.port ||
      second.object != parts.object)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes as UTF-8 text ...
  Check(platform::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size)));
  // ... and as raw wide characters, which may be any 32-bit value.
  std::wstring raw(size / sizeof(wchar_t), L'\0');
  std::memcpy(raw.data(), data, raw.size() * sizeof(wchar_t));
  Check(raw);
  return 0;
}
