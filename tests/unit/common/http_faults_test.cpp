// FetchText against servers that misbehave on purpose: every wait ends within the request's
// limits, an endless stream is cut at the cap whatever its bytes, a head that breaks off is a
// failure, and what a read returns does not depend on how the answer was paced. The limits are
// set small here; the products run with the platform's defaults (platform/http.h).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "common/http_client.h"
#include "fault_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";

// Small limits: 300 ms without a byte, 1.5 s for a whole request.
CHttpClient::Options Limits() {
  CHttpClient::Options o;
  o.connectTimeoutMs = 1000;
  o.receiveTimeoutMs = 300;
  o.requestTimeoutMs = 1500;
  return o;
}

struct Outcome {
  int result;
  std::wstring text;
  double seconds;
};

Outcome Fetch(const FaultServer& server, const CHttpClient::Options& options) {
  CHttpClient client(options);
  Outcome o{};
  o.text = L"stale";
  const auto start = Clock::now();
  o.result = client.FetchText(server.Url(), o.text);
  o.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return o;
}

// Sends the head at once, then the body one byte at a time, `ms` apart; then closes.
FaultServer::Script Trickle(std::string body, int ms) {
  return [body, ms](FaultServer::Connection& c) {
    if (!c.Send(kHead)) return;
    for (char b : body) {
      if (!c.Send(std::string_view(&b, 1)) || !c.Pause(ms)) return;
    }
  };
}

TEST(HttpFaults, HostilePacingEndsWithinTheLimits) {
  struct Case {
    const char* name;
    FaultServer::Script script;
    CHttpClient::Options options;
    double atMostSeconds;
  };
  CHttpClient::Options slowRate = Limits();
  slowRate.requestTimeoutMs = 8000;
  slowRate.lowSpeedBytesPerSecond = 100;
  slowRate.lowSpeedTimeMs = 500;
  const Case cases[] = {
      // A body trickled byte by byte (8 s in all): never idle, so only the overall deadline
      // ends it.
      {"trickle", Trickle(std::string(400, 'x'), 20), Limits(), 2.5},
      // A header line every 200 ms, the head never ends.
      {"header line every 200 ms",
       [](FaultServer::Connection& c) {
         if (!c.Send("HTTP/1.1 200 OK\r\n")) return;
         for (int i = 0; i < 40 && c.Pause(200); ++i) {
           if (!c.Send("X-Wait: " + std::to_string(i) + "\r\n")) return;
         }
       },
       Limits(), 2.5},
      // A byte every 50 ms (20 bytes/s) under a low-speed limit of 100 bytes/s over 0.5 s.
      {"below the low-speed limit", Trickle(std::string(400, 'x'), 50), slowRate, 1.5},
      // Nothing at all after the request.
      {"silent", [](FaultServer::Connection& c) { c.Pause(8000); }, Limits(), 1.2},
  };
  for (const Case& c : cases) {
    FaultServer server(c.script);
    Outcome o = Fetch(server, c.options);
    EXPECT_EQ(o.result, CHttpClient::kTimedOut) << c.name;
    EXPECT_EQ(o.text, L"") << c.name;
    EXPECT_LT(o.seconds, c.atMostSeconds) << c.name;
  }
}

TEST(HttpFaults, IdleTimeRunsFromTheLastByteNotTheLastLine) {
  // One header line dribbled over about 1 s, a byte every 40 ms: bytes keep arriving, so a
  // 300 ms idle limit never runs out although no line completes for 1 s.
  const std::string slowLine = "X-Slow: " + std::string(17, 's') + "\r\n";
  FaultServer server([slowLine](FaultServer::Connection& c) {
    if (!c.Send("HTTP/1.1 200 OK\r\n")) return;
    for (char b : slowLine) {
      if (!c.Send(std::string_view(&b, 1)) || !c.Pause(40)) return;
    }
    c.Send("Content-Length: 2\r\n\r\nok");
  });
  CHttpClient::Options options = Limits();
  options.requestTimeoutMs = 5000;
  Outcome o = Fetch(server, options);
  EXPECT_EQ(o.result, CHttpClient::kOk);
  EXPECT_EQ(o.text, L"ok");
}

TEST(HttpFaults, EndlessZeroBytesAreCutAtTheCap) {
  // Zero bytes keep nothing of their piece, but they are received all the same: the cap ends
  // the answer after 16 MiB, long before the server's own end at 48 MiB.
  FaultServer server([](FaultServer::Connection& c) {
    if (!c.Send(kHead)) return;
    const std::string zeros(64 * 1024, '\0');
    for (int i = 0; i < 48 * 16; ++i) {
      if (!c.Send(zeros)) return;
    }
  });
  CHttpClient::Options options = Limits();
  options.requestTimeoutMs = 20000;
  Outcome o = Fetch(server, options);
  EXPECT_EQ(o.result, CHttpClient::kFailed);
  EXPECT_EQ(o.text, L"");
  EXPECT_LT(server.bytesSent(), 24u << 20);
}

TEST(HttpFaults, AnswerThatEndsInsideItsHeadFails) {
  const char* heads[] = {
      "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n",  // status line and one header
      "HTTP/1.1 200 OK\r\n",                               // status line only
      "HTTP/1.1 100 Continue\r\n\r\n",                     // an interim head, no final one
      "HTTP/1.1 200 OK\r\nX-Half: va",                     // a header line cut short
  };
  for (const char* head : heads) {
    FaultServer server([head](FaultServer::Connection& c) { c.Send(head); });
    Outcome o = Fetch(server, Limits());
    EXPECT_EQ(o.result, CHttpClient::kFailed) << head;
    EXPECT_EQ(o.text, L"") << head;
  }
}

TEST(HttpFaults, HeadsThatEndAreAnswers) {
  struct Case {
    const char* answer;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\n\r\n", L""},  // ends with the connection, no body
      {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", L"ok"},
      {"HTTP/1.0 404 Not Found\r\n\r\ngone", L"gone"},
  };
  for (const Case& c : cases) {
    FaultServer server([&c](FaultServer::Connection& conn) { conn.Send(c.answer); });
    Outcome o = Fetch(server, Limits());
    EXPECT_EQ(o.result, CHttpClient::kOk) << c.answer;
    EXPECT_EQ(o.text, c.text) << c.answer;
  }
}

TEST(HttpFaults, ZeroByteCutDoesNotDependOnPacing) {
  // "ab\0" arrives first and "cd" 150 ms later: both are one 1024-byte piece of the body, cut
  // at its zero byte, however the server paced them.
  for (int pauseMs : {0, 150}) {
    FaultServer server([pauseMs](FaultServer::Connection& c) {
      if (!c.Send(kHead + std::string("ab\0", 3))) return;
      if (pauseMs && !c.Pause(pauseMs)) return;
      c.Send("cd");
    });
    CHttpClient::Options options = Limits();
    options.requestTimeoutMs = 5000;
    Outcome o = Fetch(server, options);
    EXPECT_EQ(o.result, CHttpClient::kOk) << pauseMs;
    EXPECT_EQ(o.text, L"ab") << pauseMs;
  }
}

TEST(HttpFaults, CancelFlagEndsARequestUnderWay) {
  FaultServer server([](FaultServer::Connection& c) {
    c.Send("HTTP/1.1 200 OK\r\n");
    c.Pause(8000);
  });
  std::atomic<bool> cancel{false};
  CHttpClient::Options options;  // the platform's own limits: 10 s idle, 30 s in all
  options.cancel = &cancel;
  std::thread canceller([&] {
    std::this_thread::sleep_for(200ms);
    cancel = true;
  });
  Outcome o = Fetch(server, options);
  canceller.join();
  EXPECT_EQ(o.result, CHttpClient::kFailed);
  EXPECT_LT(o.seconds, 3.0);  // the idle limit alone would wait 10 s
}

}  // namespace
