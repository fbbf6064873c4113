/*
 * Builds the pipe-joined usage record, signs it with Md5Text over the record plus the salt, and
 * assembles the report address from the log host, path, record and signature.
 */
#include "common/usage_record.h"

#include "common/md5.h"

const wchar_t kUsagePlatformCode[] = L"159372";
const wchar_t kUsageSalt[] = L"Tq7#vLw2!Rn9";
const wchar_t kUsageReportPath[] = L"/receive/dudodavuda";

std::wstring StripZcPrefix(const std::wstring& userId) {
  // compare on a string shorter than two characters just returns non-zero, so "z" or "" comes back
  // unchanged.
  return userId.compare(0, 2, L"zc") == 0 ? userId.substr(2) : userId;
}

std::wstring BuildUsageRecord(const std::wstring& gameCode, const std::wstring& userId,
                              const std::wstring& eventCode, const std::wstring& macAddress,
                              std::int64_t time) {
  // Keeps the low 32 bits as a signed number; for example, 2147483648 prints as -2147483648.
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(time));
  return gameCode + L"|" + userId + L"|" + eventCode + L"|" + kUsagePlatformCode + L"|||||" +
         macAddress + L"|" + std::to_wstring(low);
}

std::wstring SignUsageRecord(const std::wstring& record) { return Md5Text(record + kUsageSalt); }

std::wstring BuildUsageReportUrl(const std::wstring& logHost, const std::wstring& record) {
  std::wstring host = logHost;
  while (!host.empty() && host.back() == L'/') host.pop_back();
  return host + kUsageReportPath + L"?log=" + record + L"|" + SignUsageRecord(record);
}
