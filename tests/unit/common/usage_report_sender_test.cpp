// Usage reports on their worker thread: the caller never waits on the network, reports keep
// their order, and a dead or trickling log host cannot hold the end of a run past its grace.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "common/usage_report_sender.h"
#include "fault_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The event code of a report's request line ("GET /receive/dudodavuda?log=dkmr|u|E|...").
std::string EventOf(const std::string& request) {
  std::size_t at = request.find("log=");
  if (at == std::string::npos) return "";
  std::size_t first = request.find('|', at);
  std::size_t second = request.find('|', first + 1);
  std::size_t third = request.find('|', second + 1);
  return request.substr(second + 1, third - second - 1);
}

UsageReportEnv EnvFor(const FaultServer& server, unsigned requestTimeoutMs) {
  UsageReportEnv env;
  env.clock = [] { return std::int64_t{1700000000}; };
  env.macAddress = [] { return std::wstring(L"00-1A-2B-3C-4D-5E"); };
  std::wstring url = server.Url("");
  env.logHost = url;
  env.http.connectTimeoutMs = 1000;
  env.http.receiveTimeoutMs = 5000;
  env.http.requestTimeoutMs = requestTimeoutMs;
  return env;
}

TEST(UsageReportSender, ReportsGoOutInOrderWhileTheCallerGoesOn) {
  std::mutex mutex;
  std::vector<std::string> events;
  // A log host that takes 200 ms over each answer.
  FaultServer server([&](FaultServer::Connection& c) {
    {
      std::lock_guard lock(mutex);
      events.push_back(EventOf(c.request()));
    }
    if (c.Pause(200)) c.Send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  });
  UsageReportSender sender(EnvFor(server, 5000));
  const auto start = Clock::now();
  for (const wchar_t* event : {L"1", L"2", L"3"}) sender.Post(L"u", L"dkmr", event);
  EXPECT_LT(SecondsSince(start), 1.0);  // posting never waits on the network (5 s here)
  EXPECT_TRUE(sender.Finish(5s));
  std::lock_guard lock(mutex);
  EXPECT_EQ(events, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(UsageReportSender, HostileLogHostCannotHoldTheEndPastTheGrace) {
  struct Case {
    const char* name;
    FaultServer::Script script;
  };
  const Case cases[] = {
      {"silent", [](FaultServer::Connection& c) { c.Pause(10000); }},
      {"trickling",
       [](FaultServer::Connection& c) {
         const std::string answer = "HTTP/1.1 200 OK\r\n\r\n" + std::string(500, 'x');
         for (char b : answer) {
           if (!c.Send(std::string_view(&b, 1)) || !c.Pause(20)) return;
         }
       }},
  };
  for (const Case& c : cases) {
    FaultServer server(c.script);
    // Each request alone could take 8 s; the three together 24 s.
    UsageReportSender sender(EnvFor(server, 8000));
    for (const wchar_t* event : {L"1", L"2", L"3"}) sender.Post(L"u", L"dkmr", event);
    const auto start = Clock::now();
    EXPECT_FALSE(sender.Finish(300ms)) << c.name;
    // Far below one request's 8 s, with room for a loaded machine.
    EXPECT_LT(SecondsSince(start), 3.0) << c.name;
    EXPECT_EQ(server.connections(), 1) << c.name;  // the later reports were abandoned
  }
}

TEST(UsageReportSender, EndsPromptlyWhenDestroyedDuringAReport) {
  FaultServer server([](FaultServer::Connection& c) { c.Pause(10000); });
  Clock::time_point start;
  {
    UsageReportSender sender(EnvFor(server, 8000));
    sender.Post(L"u", L"dkmr", L"4");
    while (server.connections() == 0) std::this_thread::sleep_for(5ms);
    start = Clock::now();
  }
  EXPECT_LT(SecondsSince(start), 3.0);  // the request alone would hold it for 8 s
}

TEST(UsageReportSender, PostsAfterTheEndAreDropped) {
  FaultServer server([](FaultServer::Connection& c) {
    c.Send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  });
  UsageReportSender sender(EnvFor(server, 2000));
  EXPECT_TRUE(sender.Finish(0ms));
  sender.Post(L"u", L"dkmr", L"4");
  EXPECT_TRUE(sender.Finish(100ms));
  EXPECT_EQ(server.connections(), 0);
}

}  // namespace
