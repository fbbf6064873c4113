// The internet API over WinInet against scripted servers on loopback: answers, result codes
// for connections that cannot be made, and every kind of time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/http.h"
// The system's headers after ours.
#include "loopback_server.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// Our numbers, not the system's types of the same names.
using DWORD = platform::DWORD;

std::string Ok(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// One GET through the layer; the body read 1024 bytes at a time, or the error number.
struct Fetched {
  bool ok = false;
  DWORD error = 0;
  std::string body;
  double seconds = 0;
};

struct SessionOptions {
  DWORD connectMs = 0, receiveMs = 0, requestMs = 0, lowSpeedLimit = 0, lowSpeedTimeMs = 0;
  const std::atomic<bool>* cancel = nullptr;
};

Fetched Get(const std::wstring& host, int port, const std::wstring& object, const SessionOptions& o = {}) {
  Fetched f;
  const auto start = Clock::now();
  HINTERNET s = InternetOpen(L"DkmrTest/1.0", INTERNET_OPEN_TYPE_PRECONFIG, L"", L"", 0);
  if (!s) {
    f.error = InternetGetLastError();
    return f;
  }
  auto set = [&](DWORD option, DWORD v) {
    if (v) {
      EXPECT_TRUE(InternetSetOption(s, option, &v, sizeof v)) << option;
    }
  };
  set(INTERNET_OPTION_CONNECT_TIMEOUT, o.connectMs);
  set(INTERNET_OPTION_RECEIVE_TIMEOUT, o.receiveMs);
  set(INTERNET_OPTION_REQUEST_TIMEOUT, o.requestMs);
  set(INTERNET_OPTION_LOW_SPEED_LIMIT, o.lowSpeedLimit);
  set(INTERNET_OPTION_LOW_SPEED_TIME, o.lowSpeedTimeMs);
  if (o.cancel) {
    EXPECT_TRUE(InternetSetOption(s, INTERNET_OPTION_CANCEL_FLAG, &o.cancel, sizeof o.cancel));
  }
  HINTERNET c = InternetConnect(s, host, static_cast<INTERNET_PORT>(port), L"", L"", INTERNET_SERVICE_HTTP, 0, 1);
  HINTERNET r = c ? HttpOpenRequest(c, L"GET", object, L"", L"", nullptr,
                                    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 1)
                  : nullptr;
  f.ok = r && HttpAddRequestHeaders(r, L"Accept-Language: zh-cn", HTTP_ADDREQ_FLAG_ADD_IF_NEW) &&
         HttpAddRequestHeaders(r, L"Accept-Language: en", HTTP_ADDREQ_FLAG_ADD_IF_NEW) &&
         HttpSendRequest(r, L"", nullptr, 0);
  while (f.ok) {
    char chunk[1024];
    DWORD n = 0;
    if (!InternetReadFile(r, chunk, sizeof chunk, &n)) {
      f.ok = false;
      break;
    }
    if (n == 0) break;
    f.body.append(chunk, n);
  }
  if (!f.ok) f.error = InternetGetLastError();
  if (r) InternetCloseHandle(r);
  if (c) InternetCloseHandle(c);
  InternetCloseHandle(s);
  f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return f;
}

TEST(WinHttp, GetsTheBodyWithOurHeadersFillsEachReadAndFollowsRedirects) {
  std::string big;
  for (int i = 0; big.size() < 200000; ++i) big += std::to_string(i) + ",";
  LoopbackServer server([&](LoopbackServer::Connection& c) {
    if (c.request().find("GET /moved") == 0) {
      c.Send("HTTP/1.1 302 Found\r\nLocation: /landed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (c.request().find("GET /landed") == 0) {
      c.Send(Ok("after the redirect"));
    } else if (c.request().find("GET /big") == 0) {
      // Sent in uneven pieces: every read but the last still comes back full.
      const std::string all = Ok(big);
      for (std::size_t i = 0; i < all.size(); i += 777) c.Send(std::string_view(all).substr(i, 777));
    } else {
      c.Send(Ok("你好 from loopback"));
    }
  });
  ASSERT_NE(server.port(), 0);
  Fetched f = Get(L"127.0.0.1", server.port(), L"/kefu/ready?uid=12%2034");
  ASSERT_TRUE(f.ok) << f.error;
  EXPECT_EQ(f.body, "你好 from loopback");
  const std::string head = server.lastRequest();
  EXPECT_EQ(head.rfind("GET /kefu/ready?uid=12%2034 HTTP/1.1\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("User-Agent: DkmrTest/1.0\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("Accept-Language: zh-cn\r\n"), std::string::npos) << head;
  EXPECT_EQ(head.find("Accept-Language: en"), std::string::npos) << head;  // added only if new

  f = Get(L"localhost", server.port(), L"/big");
  ASSERT_TRUE(f.ok) << f.error;
  EXPECT_EQ(f.body, big);

  // Redirects are followed.
  f = Get(L"127.0.0.1", server.port(), L"/moved");
  ASSERT_TRUE(f.ok) << f.error;
  EXPECT_EQ(f.body, "after the redirect");
}

TEST(WinHttp, ConnectionsThatCannotBeMadeGiveTheirResultCodes) {
  Fetched refused = Get(L"127.0.0.1", ClosedLoopbackPort(), L"/");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
  Fetched badHost = Get(L"no-such-host.invalid", 80, L"/");
  EXPECT_FALSE(badHost.ok);
  EXPECT_EQ(badHost.error, static_cast<DWORD>(ERROR_INTERNET_NAME_NOT_RESOLVED));
}

TEST(WinHttp, EveryWaitEnds) {
  // Silent after the request: the idle limit.
  LoopbackServer silent([](LoopbackServer::Connection& c) { c.Pause(20000); });
  SessionOptions idle;
  idle.receiveMs = 800;
  Fetched f = Get(L"127.0.0.1", silent.port(), L"/", idle);
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  EXPECT_LT(f.seconds, 8.0);

  // A body that trickles a byte every 100 ms never goes idle: the whole request's limit ends it.
  LoopbackServer trickle([](LoopbackServer::Connection& c) {
    c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
    while (c.Send("x") && c.Pause(100)) {
    }
  });
  SessionOptions deadline;
  deadline.requestMs = 1500;
  f = Get(L"127.0.0.1", trickle.port(), L"/", deadline);
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  EXPECT_LT(f.seconds, 8.0);
  EXPECT_GT(f.seconds, 1.0);

  // The same trickle under a rate limit of 100 bytes a second over one second.
  SessionOptions slow;
  slow.lowSpeedLimit = 100;
  slow.lowSpeedTimeMs = 1000;
  f = Get(L"127.0.0.1", trickle.port(), L"/", slow);
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  EXPECT_LT(f.seconds, 8.0);
}

TEST(WinHttp, TheCancelFlagEndsAWaitingCall) {
  LoopbackServer silent([](LoopbackServer::Connection& c) { c.Pause(20000); });
  std::atomic<bool> cancel{false};
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    cancel = true;
  });
  SessionOptions o;
  o.cancel = &cancel;
  Fetched f = Get(L"127.0.0.1", silent.port(), L"/", o);
  setter.join();
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.error, static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
  EXPECT_LT(f.seconds, 5.0);
}

TEST(WinHttp, AnswersThatEndTooSoonFail) {
  // Closed without a byte of answer: no head at all.
  LoopbackServer mute([](LoopbackServer::Connection&) {});
  Fetched f = Get(L"127.0.0.1", mute.port(), L"/");
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.error, static_cast<DWORD>(ERROR_HTTP_INVALID_SERVER_RESPONSE));
  // A body shorter than its declared length was cut off.
  LoopbackServer shortBody([](LoopbackServer::Connection& c) {
    c.Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
  });
  f = Get(L"127.0.0.1", shortBody.port(), L"/");
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.error, static_cast<DWORD>(ERROR_INTERNET_CONNECTION_ABORTED));
  // A head cut before its blank line: WinInet may take the lines it has as the head, and the
  // missing body then tells.
  LoopbackServer cut([](LoopbackServer::Connection& c) { c.Send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"); });
  f = Get(L"127.0.0.1", cut.port(), L"/");
  EXPECT_FALSE(f.ok);
  EXPECT_TRUE(f.error == static_cast<DWORD>(ERROR_HTTP_INVALID_SERVER_RESPONSE) ||
              f.error == static_cast<DWORD>(ERROR_INTERNET_CONNECTION_ABORTED))
      << f.error;
}

TEST(WinHttp, CallsOutsideWhatIsServedAreRefused) {
  HINTERNET s = InternetOpen(L"t", INTERNET_OPEN_TYPE_PRECONFIG, L"", L"", 0);
  ASSERT_TRUE(s);
  EXPECT_FALSE(InternetOpen(L"t", 1, L"", L"", 0));
  EXPECT_EQ(InternetGetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  DWORD zero = 0;
  EXPECT_FALSE(InternetSetOption(s, INTERNET_OPTION_RECEIVE_TIMEOUT, &zero, sizeof zero));
  EXPECT_FALSE(InternetSetOption(s, 0x7777, &zero, sizeof zero));
  EXPECT_EQ(InternetGetLastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_OPTION));
  EXPECT_FALSE(InternetConnect(s, L"bad host", 80, L"", L"", INTERNET_SERVICE_HTTP, 0, 0));
  HINTERNET c = InternetConnect(s, L"127.0.0.1", 80, L"", L"", INTERNET_SERVICE_HTTP, 0, 0);
  ASSERT_TRUE(c);
  EXPECT_FALSE(InternetConnect(c, L"127.0.0.1", 80, L"", L"", INTERNET_SERVICE_HTTP, 0, 0));
  EXPECT_EQ(InternetGetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
  for (const wchar_t* object : {L"no-slash", L"/with space", L"/frag#x", L"/\u4E2D"}) {
    EXPECT_FALSE(HttpOpenRequest(c, L"GET", object, L"", L"", nullptr, 0, 0)) << object;
  }
  EXPECT_FALSE(HttpOpenRequest(c, L"POST", L"/", L"", L"", nullptr, 0, 0));
  HINTERNET r = HttpOpenRequest(c, L"GET", L"/", L"", L"", nullptr, 0, 0);
  ASSERT_TRUE(r);
  // A value may never end the head or start a second request.
  EXPECT_FALSE(HttpAddRequestHeaders(r, L"X-A: 1\r\n\r\nGET /evil HTTP/1.1", HTTP_ADDREQ_FLAG_ADD));
  EXPECT_FALSE(HttpAddRequestHeaders(r, L"NoColon", HTTP_ADDREQ_FLAG_ADD));
  DWORD n = 0;
  char buf[4];
  EXPECT_FALSE(InternetReadFile(r, buf, sizeof buf, &n));  // not sent yet
  EXPECT_FALSE(HttpSendRequest(r, L"X-B: 2", nullptr, 0));
  EXPECT_FALSE(InternetCloseHandle(nullptr));
  InternetCloseHandle(r);
  InternetCloseHandle(c);
  InternetCloseHandle(s);
}

}  // namespace
