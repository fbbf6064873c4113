#pragma once
// The usage report: one signed record of an event, sent to the operator's log service with a
// single GET. Runs to its end (or to its time-out) on the calling thread; every failure is
// silent.
//
// The log host is the build's LOG_SITE setting; the environment variable DKMR_LOG_SITE, when
// set and not empty, replaces it at run time.
#include <cstdint>
#include <functional>
#include <string>

void SendUsageReport(const std::wstring& userId, const std::wstring& gameCode,
                     const std::wstring& eventCode);

// What a report reads from the machine and how it sends; each part left empty takes the real
// one (system clock, GetMacAddress, log host setting, CHttpClient).
struct UsageReportEnv {
  std::function<std::int64_t()> clock;
  std::function<std::wstring()> macAddress;
  std::wstring logHost;
  std::function<void(const std::wstring& url)> send;
};

void SendUsageReport(const std::wstring& userId, const std::wstring& gameCode,
                     const std::wstring& eventCode, const UsageReportEnv& env);

// The log host in effect: DKMR_LOG_SITE if set, else the build's setting.
std::wstring UsageLogHost();
