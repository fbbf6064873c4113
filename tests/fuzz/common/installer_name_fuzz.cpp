// The installer's own file name, which anyone can change by renaming the file. Properties:
//  - SplitInstallerName loses nothing but the extension: the name up to its last "." is the user
//    id, or the user id, "_" and the second user id; the user id holds no "_";
//  - a usage report for that user id, sent as the HTTP client sends it (address canonicalised),
//    is verified by the log service's check and carries the user id unchanged, for every name
//    without "|", "%", "#" or "&" (the record is not escaped, so those four change its meaning
//    on the way).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/installer_name.h"
#include "common/url_parts.h"
#include "common/usage_record.h"
#include "platform/text.h"
#include "report_check.h"

namespace {

void CheckSplit(const std::wstring& name) {
  const InstallerNameIds ids = SplitInstallerName(name);
  const std::wstring stem = name.substr(0, name.rfind(L'.'));
  if (ids.userId.find(L'_') != std::wstring::npos) std::abort();
  if (stem != ids.userId && stem != ids.userId + L"_" + ids.secondUserId) std::abort();
  if (stem == ids.userId && !ids.secondUserId.empty()) std::abort();
}

void CheckReport(const std::wstring& name) {
  const std::wstring user = StripZcPrefix(SplitInstallerName(name).userId);
  const std::wstring record = BuildUsageRecord(L"dkmr", user, L"1", L"00-1A-2B-3C-4D-5E", 1700000000);
  const std::wstring url = BuildUsageReportUrl(L"http://127.0.0.1:18080/", record);
  UrlParts parts;
  if (!ParseUrl(url, parts) || parts.service != UrlService::Http) std::abort();
  const std::size_t q = parts.object.find(L'?');
  if (q == std::wstring::npos) std::abort();
  std::string value;
  if (!QueryValue(platform::WideToUtf8(parts.object.substr(q + 1)), "log", value)) std::abort();
  const ReportCheck check = CheckUsageReport(value);
  if (user.find_first_of(L"|%#&") != std::wstring::npos) return;
  if (!check.verified || check.fields[1] != platform::WideToUtf8(user)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring name = platform::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckSplit(name);
  // A file name holds no "/" and no zero character.
  if (name.find_first_of(std::wstring(L"/\0", 2)) == std::wstring::npos) CheckReport(name);
  return 0;
}
