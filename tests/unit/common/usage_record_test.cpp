/*
 * Checks the usage report's record and address. SentUrl drives SendUsageReport with an injected
 * clock, machine address and log host, plus a send hook that captures the address rather than
 * sending it. LogValue strips the fixed host-and-path prefix, leaving the bar-separated record and
 * its trailing 32-digit signature. The remaining tests call BuildUsageRecord, UsageLogHost and
 * BuildUsageReportUrl directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/usage_record.h"
#include "build_settings.h"
#include "common/log_site.h"
#include "common/usage_report.h"
#include "platform/text.h"

namespace {

// Only compared as text: it must match the prefix LogValue expects and the literal addresses in
// the tests.
const wchar_t kHost[] = L"http://127.0.0.1:18080";
const wchar_t kMac[] = L"00-1A-2B-3C-4D-5E";
// Fits in 32 bits, so it appears unchanged in the record, unlike the wider values in
// TimeIsTheLow32BitsAsASignedNumber.
constexpr std::int64_t kTime = 1700000000;

// Runs SendUsageReport with a fixed clock and machine address and returns the address it sent.
std::wstring SentUrl(const std::wstring& userId, std::int64_t time = kTime,
                     const std::wstring& eventCode = L"4") {
  std::wstring sent;
  UsageReportEnv env;
  env.clock = [time] { return time; };
  env.macAddress = [] { return std::wstring(kMac); };
  env.logHost = kHost;
  // Records the address instead of sending it; if send is never called, SentUrl returns an empty
  // string and LogValue's prefix check fails.
  env.send = [&sent](const std::wstring& url) { sent = url; };
  SendUsageReport(userId, L"dkmr", eventCode, env);
  return sent;
}

std::wstring LogValue(const std::wstring& url) {
  const std::wstring prefix = std::wstring(kHost) + L"/receive/dudodavuda?log=";
  // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning void;
  // on a mismatch the substr below still runs.
  EXPECT_EQ(url.substr(0, prefix.size()), prefix);
  return url.substr(prefix.size());
}

TEST(UsageReport, ExactAddressForAFixedClockAndMachine) {
  EXPECT_EQ(SentUrl(L"abc"),
            L"http://127.0.0.1:18080/receive/dudodavuda?log="
            L"dkmr|abc|4|159372|||||00-1A-2B-3C-4D-5E|1700000000|"
            L"79cccc50a4057f8102f9452cac93fadf");
}

TEST(UsageReport, LeadingLowercaseZcIsDropped) {
  // Pairs of user id and expected second field: only a leading lowercase "zc" is dropped, once and
  // case-sensitively, so "zczc9" gives "zc9" and "zc" gives an empty field.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"zc123", L"123"}, {L"ZC123", L"ZC123"}, {L"Zc123", L"Zc123"}, {L"zc", L""},
      {L"z", L"z"},       {L"", L""},           {L"azc1", L"azc1"},   {L"zczc9", L"zc9"},
  };
  for (const auto& [user, field] : cases) {
    const std::wstring value = LogValue(SentUrl(user));
    const std::wstring expected = std::wstring(L"dkmr|") + field + L"|4|159372|||||" + kMac + L"|" +
                                  std::to_wstring(kTime) + L"|";
    // Only the part up to the time is compared, because the signature changes with the user id.
    EXPECT_EQ(value.substr(0, expected.size()), expected) << user;
  }
}

TEST(UsageReport, BarsInRecordAndAddress) {
  for (const wchar_t* user : {L"", L"zc", L"abc", L"用户"}) {
    const std::wstring url = SentUrl(user);
    const std::wstring value = LogValue(url);
    // Cutting at the last bar removes the separator and signature, leaving the record alone.
    const std::wstring record = value.substr(0, value.rfind(L'|'));
    // Nine bars separate ten fields whatever the user id, even an empty one; the address adds
    // exactly one more, before the signature.
    EXPECT_EQ(std::count(record.begin(), record.end(), L'|'), 9) << user;
    EXPECT_EQ(std::count(url.begin(), url.end(), L'|'), 10) << user;
    EXPECT_EQ(value.size() - record.size(), 33u) << user;  // "|" and 32 digits
  }
}

TEST(UsageReport, TimeIsTheLow32BitsAsASignedNumber) {
  const std::pair<std::int64_t, const wchar_t*> cases[] = {
      {0, L"0"},
      {0x7FFFFFFF, L"2147483647"},
      {0x80000000LL, L"-2147483648"},
      {0x100000001LL, L"1"},
  };
  for (const auto& [time, text] : cases) {
    // 0x80000000 wraps to -2147483648 and 0x100000001 keeps only its low word, 1, so the time
    // field is the int64 truncated to a signed 32-bit number.
    EXPECT_EQ(BuildUsageRecord(L"dkmr", L"u", L"1", kMac, time),
              std::wstring(L"dkmr|u|1|159372|||||") + kMac + L"|" + text);
  }
}

TEST(UsageReport, ChineseUserIdIsSignedOverGbkAndSentAsItIs) {
  // Digest of the record's GBK bytes followed by the salt, computed with md5sum.
  EXPECT_EQ(SentUrl(L"用户"),
            L"http://127.0.0.1:18080/receive/dudodavuda?log="
            L"dkmr|用户|4|159372|||||00-1A-2B-3C-4D-5E|1700000000|"
            L"20326e6c262e6bc13cbafc0a98a61328");
}

TEST(UsageReport, SignatureFollowsTheClock) {
  // Everything after the last bar, which is the 32-digit signature.
  auto signature = [](const std::wstring& url) { return url.substr(url.rfind(L'|') + 1); };
  // Times one second apart must sign differently, which shows the clock value enters the digest.
  EXPECT_NE(signature(SentUrl(L"abc", kTime)), signature(SentUrl(L"abc", kTime + 1)));
}

TEST(UsageReport, LogHostIsTheBuildSettingWhateverTheEnvironmentSays) {
  // Both variables point elsewhere, yet UsageLogHost must still return the compiled DKMR_LOG_SITE,
  // converted from UTF-8.
  ASSERT_EQ(setenv("DKMR_LOG_SITE", "http://10.1.2.3:9", 1), 0);
  ASSERT_EQ(setenv("DKMR_TEST_LOG_SITE", "http://10.1.2.3:9", 1), 0);
  EXPECT_EQ(UsageLogHost(), platform::Utf8ToWide(DKMR_LOG_SITE));
  // Cleared so later tests in the same process see no override.
  unsetenv("DKMR_LOG_SITE");
  unsetenv("DKMR_TEST_LOG_SITE");
  EXPECT_EQ(BuildUsageReportUrl(L"http://h:1/", L"r").substr(0, 34),
            L"http://h:1/receive/dudodavuda?log=");
}

}  // namespace
