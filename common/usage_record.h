#pragma once
// The usage record and its signed address: ten fields joined by "|", signed with the MD5 digest
// of the record followed by a salt the log service shares.
#include <cstdint>
#include <string>

extern const wchar_t kUsagePlatformCode[];  // "159372"
extern const wchar_t kUsageSalt[];          // the signing salt
extern const wchar_t kUsageReportPath[];    // "/receive/dudodavuda"

// The user id without a leading lowercase "zc".
std::wstring StripZcPrefix(const std::wstring& userId);

// "game|user|event|159372|||||mac|time" with the user id as given (strip it first); `time` is
// printed as its low 32 bits, a signed decimal number.
std::wstring BuildUsageRecord(const std::wstring& gameCode, const std::wstring& userId,
                              const std::wstring& eventCode, const std::wstring& macAddress,
                              std::int64_t time);

// Md5Text of the record followed by the salt.
std::wstring SignUsageRecord(const std::wstring& record);

// `logHost` (scheme and host, e.g. "http://127.0.0.1:18080"; a trailing "/" is ignored), the
// path, "?log=", the record, "|" and its signature. Nothing is escaped.
std::wstring BuildUsageReportUrl(const std::wstring& logHost, const std::wstring& record);
