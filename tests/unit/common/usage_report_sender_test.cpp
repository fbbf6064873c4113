// Usage reports on their worker thread: the caller never waits on the network, reports keep
// their order, and a dead or trickling log host cannot hold the end of a run past its grace.
#include <gtest/gtest.h>

#include <atomic>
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

TEST(UsageReportSender, WaitingForTheReportsSoFarEndsAtTheAnswerOrAtTheBound) {
  struct Case {
    const char* name;
    bool answers;  // else the log host holds the request without answering
  } cases[] = {{"answering", true}, {"silent", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> answered{false};
    FaultServer server([&](FaultServer::Connection& conn) {
      if (!c.answers) {
        conn.Pause(10000);
        return;
      }
      if (!conn.Pause(300)) return;
      answered = true;
      conn.Send("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: close\r\n\r\n1");
    });
    UsageReportSender sender(EnvFor(server, 8000));
    EXPECT_TRUE(sender.WaitUntilSent(0ms));  // nothing posted: nothing to wait for
    sender.Post(L"u", L"dkmr", L"1");
    const auto start = Clock::now();
    EXPECT_EQ(sender.WaitUntilSent(1500ms), c.answers);
    const double waited = SecondsSince(start);
    EXPECT_EQ(answered.load(), c.answers);
    EXPECT_GE(waited, c.answers ? 0.25 : 1.4);
    // Far below the request's own 8 s, with room for a loaded machine.
    EXPECT_LT(waited, 4.0);
    // Nothing was abandoned: the report is still under way, and later ones still go.
    EXPECT_EQ(server.connections(), 1);
    sender.Finish(0ms);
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
