#include "common/usage_report.h"

#include <cstdlib>
#include <ctime>

#include "common/http_client.h"
#include "common/machine_id.h"
#include "common/usage_record.h"
#include "platform/text.h"

#ifndef DKMR_LOG_SITE_DEFAULT
#define DKMR_LOG_SITE_DEFAULT "http://127.0.0.1:18080"
#endif

std::wstring UsageLogHost() {
  const char* overridden = std::getenv("DKMR_LOG_SITE");
  if (overridden && *overridden) return platform::Utf8ToWide(overridden);
  return platform::Utf8ToWide(DKMR_LOG_SITE_DEFAULT);
}

void SendUsageReport(const std::wstring& userId, const std::wstring& gameCode,
                     const std::wstring& eventCode, const UsageReportEnv& env) {
  const std::wstring user = StripZcPrefix(userId);
  const std::wstring mac = env.macAddress ? env.macAddress() : GetMacAddress();
  const std::int64_t now = env.clock ? env.clock() : static_cast<std::int64_t>(std::time(nullptr));
  const std::wstring record = BuildUsageRecord(gameCode, user, eventCode, mac, now);
  const std::wstring url =
      BuildUsageReportUrl(env.logHost.empty() ? UsageLogHost() : env.logHost, record);
  if (env.send) {
    env.send(url);
    return;
  }
  CHttpClient client;
  std::wstring answer;
  client.FetchText(url, answer);
}

void SendUsageReport(const std::wstring& userId, const std::wstring& gameCode,
                     const std::wstring& eventCode) {
  SendUsageReport(userId, gameCode, eventCode, UsageReportEnv{});
}
