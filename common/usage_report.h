#pragma once
// The usage report: one signed record of an event, sent to the operator's log service with a
// single GET. SendUsageReport runs to its end (or to one of the request's time limits) on the
// calling thread; every failure is silent. Callers on a user-interface thread use
// common/usage_report_sender.h instead, which sends on a worker thread.
//
// The log host is the build's LOG_SITE setting (common/log_site.h).
#include <cstdint>
#include <functional>
#include <string>

#include "common/http_client.h"

void SendUsageReport(const std::wstring& userId, const std::wstring& gameCode,
                     const std::wstring& eventCode);

// What a report reads from the machine and how it sends; each part left empty takes the real
// one (system clock, GetMacAddress, log host setting, CHttpClient with `http` as its options).
struct UsageReportEnv {
  std::function<std::int64_t()> clock;
  std::function<std::wstring()> macAddress;
  std::wstring logHost;
  std::function<void(const std::wstring& url)> send;
  CHttpClient::Options http;
};

void SendUsageReport(const std::wstring& userId, const std::wstring& gameCode,
                     const std::wstring& eventCode, const UsageReportEnv& env);
