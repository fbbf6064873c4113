/*
 * Gathers the stripped user id, MAC address and time, with each taken from env when set, then
 * builds and signs the record and sends the address either through env.send or with one HTTP
 * fetch.
 */
#include "common/usage_report.h"

#include <ctime>

#include "common/log_site.h"
#include "common/machine_id.h"
#include "common/usage_record.h"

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
  CHttpClient client(env.http);
  std::wstring answer;
  // The answer and the success flag are both ignored, so failures stay silent.
  client.FetchText(url, answer);
}

void SendUsageReport(const std::wstring& userId, const std::wstring& gameCode,
                     const std::wstring& eventCode) {
  SendUsageReport(userId, gameCode, eventCode, UsageReportEnv{});
}
