// A usage report sent for real, through the HTTP client, to the stand-in log endpoint.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/log_site_for_tests.h"
#include "common/usage_report.h"
#include "common/usage_report_sender.h"
#include "operator_site.h"
#include "platform/text.h"

namespace {

// Runs an OperatorSite on a loopback port for each test; the reports it receives are read back
// through site.Reports().
class UsageReportSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets Bind choose a free port, and the returned number builds the host address.
    port = site.Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    // The site serves on its own thread so that sends from the test thread can reach it; TearDown
    // stops and joins it.
    thread = std::thread([this] { site.Run(); });
    host = "http://127.0.0.1:" + std::to_string(port);
  }
  void TearDown() override {
    // Empties the override that the tests set, before the site goes away.
    SetUsageLogHostForTests(L"");
    site.Stop();
    thread.join();
  }
  OperatorSite site{{std::filesystem::temp_directory_path(), {}, true}};
  int port = 0;
  std::thread thread;
  std::string host;
};

TEST_F(UsageReportSiteTest, ReportsArriveVerified) {
  SetUsageLogHostForTests(platform::Utf8ToWide(host));
  // The tests read Reports() right after these calls and expect the reports there, in call order.
  SendUsageReport(L"zc123", L"dkmr", L"4");
  SendUsageReport(L"玩家", L"dkmr", L"1");
  SendUsageReport(L"", L"dkmr", L"3");

  auto reports = site.Reports();
  ASSERT_EQ(reports.size(), 3u);
  for (const std::string& r : reports) EXPECT_NE(r.find("\"verified\":true"), std::string::npos) << r;
  // "zc123" arrives as "123", and the empty id arrives as an empty field.
  EXPECT_NE(reports[0].find("\"record\":\"dkmr|123|4|159372|||||"), std::string::npos) << reports[0];
  EXPECT_NE(reports[1].find("\"record\":\"dkmr|玩家|1|159372|||||"), std::string::npos) << reports[1];
  EXPECT_NE(reports[1].find("%E7%8E%A9%E5%AE%B6"), std::string::npos) << reports[1];
  EXPECT_NE(reports[2].find("\"record\":\"dkmr||3|159372|||||"), std::string::npos) << reports[2];
}

TEST_F(UsageReportSiteTest, AFixedClockAndMachineGiveTheExactRecord) {
  UsageReportEnv env;
  env.clock = [] { return std::int64_t{1700000000}; };
  env.macAddress = [] { return std::wstring(L"00-1A-2B-3C-4D-5E"); };
  env.logHost = platform::Utf8ToWide(host);
  SendUsageReport(L"abc", L"dkmr", L"4", env);
  auto reports = site.Reports();
  ASSERT_EQ(reports.size(), 1u);
  // Same fixed clock, machine and user as the exact-address unit test, so the site must see the
  // identical log string and signature.
  EXPECT_NE(reports[0].find("\"log\":\"dkmr|abc|4|159372|||||00-1A-2B-3C-4D-5E|1700000000|"
                            "79cccc50a4057f8102f9452cac93fadf\""),
            std::string::npos)
      << reports[0];
  EXPECT_NE(reports[0].find("\"verified\":true"), std::string::npos) << reports[0];
}

TEST_F(UsageReportSiteTest, NoLogHostIsSilent) {
  // Nothing listens on the port once the site has stopped; the call returns quietly.
  site.Stop();
  thread.join();
  // Replaced by a thread that ends at once, so TearDown's join still finds a joinable thread.
  thread = std::thread([] {});
  SetUsageLogHostForTests(platform::Utf8ToWide(host));
  SendUsageReport(L"abc", L"dkmr", L"2");
  EXPECT_TRUE(site.Reports().empty());
}

TEST_F(UsageReportSiteTest, BackgroundReportArrivesWithoutHoldingTheCaller) {
  SetUsageLogHostForTests(platform::Utf8ToWide(host));
  const auto start = std::chrono::steady_clock::now();
  SendUsageReportInBackground(L"zc77", L"dkmr", L"4");
  // The call must come back within 50 ms, long before a report could depend on the network.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  std::vector<std::string> reports;
  // Polls up to 500 times at 10 ms, about five seconds, for the report to land.
  for (int i = 0; i < 500 && reports.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    reports = site.Reports();
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("\"record\":\"dkmr|77|4|159372|||||"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("\"verified\":true"), std::string::npos) << reports[0];
}

}  // namespace
