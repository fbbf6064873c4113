/*
 * Drives CHttpClient::FetchText against three kinds of peer. The first is a cpp-httplib server
 * with fixed routes for bodies, redirects, queries, time-outs and the cap. The second is a raw
 * listening socket that records the exact request bytes or shows that no connection was made. The
 * third is a set of TLS servers built from TestCerts files. HttpClientTest starts its server in
 * SetUp and, in TearDown, releases any waiting /slow handler before stopping it. Tests seed the
 * output with "stale" where they check that it gets overwritten.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "common/http_client.h"
#include "platform/text.h"
#include "test_certs.h"

namespace {

using namespace std::chrono_literals;

// A cpp-httplib server on an ephemeral loopback port, serving in its own thread.
template <typename ServerT>
class Running {
 public:
  // Forwards its arguments to the server, so an SSLServer can take its certificate and key paths.
  template <typename... Args>
  explicit Running(Args&&... args) : server(std::forward<Args>(args)...) {}
  ~Running() { Stop(); }
  void Start() {
    // If no port could be bound, ASSERT_GT returns from Start only, not from the test.
    port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  void Stop() {
    // Stop does nothing the second time, when the destructor runs after TearDown has already
    // stopped the server.
    if (thread.joinable()) {
      server.stop();
      thread.join();
    }
  }
  std::wstring Url(const std::string& path, const char* scheme = "http") const {
    return platform::Utf8ToWide(std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path);
  }
  ServerT server;
  int port = 0;
  std::thread thread;
};

// A listening TCP socket that is never served by a library: for the bytes of a request, and
// to see whether anything connected at all.
class RawListener {
 public:
  // Binding to port 0 lets the system choose the port. Nothing accepts until ServeOne, so a
  // client's connection waits in the backlog, where HasPendingConnection sees it as readable.
  RawListener() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd, 4);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~RawListener() { close(fd); }
  bool HasPendingConnection(int waitMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, waitMs) > 0;
  }
  // Accepts one connection, reads the request head, answers `reply` and closes.
  std::string ServeOne(const std::string& reply) {
    int c = accept(fd, nullptr, nullptr);
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{c, POLLIN, 0};
      // A five-second limit per wait stops a client that never sends the blank line from hanging
      // the test.
      if (poll(&p, 1, 5000) <= 0) break;
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    // Whatever else arrives shortly after the head (a body would) belongs to the request too.
    pollfd p{c, POLLIN, 0};
    // Waits 100 ms for one more read, so a body sent after the head is captured.
    if (poll(&p, 1, 100) > 0) {
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n > 0) request.append(buf, static_cast<std::size_t>(n));
    }
    // The reply goes out in one send and then the socket closes, which ends a Connection: close
    // answer.
    send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(c);
    return request;
  }
  int fd = -1;
  int port = 0;
};

// The short receive limit makes /slow time out in about half a second.
CHttpClient::Options Quick() {
  CHttpClient::Options o;
  o.connectTimeoutMs = 2000;
  o.receiveTimeoutMs = 500;
  return o;
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = site.server;
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("<h1>not here</h1>", "text/html");
    });
    s.Get("/error", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server broke", "text/plain");
    });
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("", "text/plain");
    });
    s.Get("/exact1024", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(Exact1024(), "text/plain");
    });
    s.Get("/zero", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(ZeroAt10(), "application/octet-stream");
    });
    s.Get("/zero-long", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(ZeroThenTail(), "application/octet-stream");
    });
    s.Get("/chinese", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("中文测试：充值，客服。", "text/plain; charset=utf-8");
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/chinese");
    });
    s.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.target, "text/plain");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(mutex);
      // Blocks until TearDown sets release, or for 10 s at most.
      released.wait_for(lock, 10s, [this] { return release; });
      res.set_content("late", "text/plain");
    });
    s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, 'x');
        // Returning the result of write stops the provider once the client drops the connection.
        return sink.write(block.data(), block.size());
      });
    });
    site.Start();
  }
  void TearDown() override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      release = true;
    }
    released.notify_all();
    site.Stop();
  }

  // 1024 ASCII bytes cycling from a to z, so the wide text also has 1024 characters.
  static std::string Exact1024() {
    std::string body;
    for (int i = 0; i < 1024; ++i) body.push_back(static_cast<char>('a' + i % 26));
    return body;
  }
  // 100 bytes: the digits 0 to 9, a zero at index 10, then 89 'q'.
  static std::string ZeroAt10() {
    std::string body(100, 'q');
    for (int i = 0; i < 10; ++i) body[i] = static_cast<char>('0' + i);
    body[10] = '\0';
    return body;
  }
  // 3014 bytes: ten digits, a zero at index 10, 3000 'b', then TAIL.
  static std::string ZeroThenTail() {
    std::string body = "0123456789";
    body.push_back('\0');
    body.append(3000, 'b');
    body += "TAIL";
    return body;
  }

  Running<httplib::Server> site;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
};

struct BodyCase {
  const char* path;
  std::wstring expected;
};

// A 404 or a 500 still gives kOk with its body, and /moved is followed to the text of /chinese.
TEST_F(HttpClientTest, BodiesComeBackAsText) {
  const BodyCase cases[] = {
      {"/missing", L"<h1>not here</h1>"},  // the status is never looked at
      {"/error", L"server broke"},
      {"/empty", L""},
      {"/exact1024", platform::Utf8ToWide(Exact1024())},
      {"/zero", L"0123456789"},  // the zero byte ends its piece
      {"/chinese", L"中文测试：充值，客服。"},
      {"/moved", L"中文测试：充值，客服。"},
  };
  CHttpClient client(Quick());
  for (const BodyCase& c : cases) {
    std::wstring text = L"stale";
    EXPECT_EQ(client.FetchText(site.Url(c.path), text), CHttpClient::kOk) << c.path;
    EXPECT_EQ(text, c.expected) << c.path;
  }
}

TEST_F(HttpClientTest, ZeroByteCutsOnlyItsOwnPiece) {
  CHttpClient client(Quick());
  std::wstring text;
  ASSERT_EQ(client.FetchText(site.Url("/zero-long"), text), CHttpClient::kOk);
  const std::string body = ZeroThenTail();
  // The piece that holds the zero byte starts at 0 and ends within the first 1024 bytes; every
  // byte from 1024 on belongs to later pieces and is kept.
  EXPECT_EQ(text.substr(0, 10), L"0123456789");
  // The kept text is the 10 digits plus bytes 1024 to 3013, which is 1990 more and 2000 in all.
  // The last check shows that bytes 11 to 1023 were dropped; had only the zero gone, the text
  // would be 3013 long.
  const std::wstring tail = platform::Utf8ToWide(body.substr(1024));
  ASSERT_GE(text.size(), 10 + tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_LT(text.size(), body.size() - 1);
}

TEST_F(HttpClientTest, QueryIsEscapedLikeTheBrowser) {
  CHttpClient client(Quick());
  std::wstring text;
  ASSERT_EQ(client.FetchText(site.Url("/query?log=a b|中|%41#frag"), text), CHttpClient::kOk);
  // The space becomes %20 and 中 becomes its UTF-8 bytes. The | and the existing %41 are left as
  // they are, and the fragment is not sent.
  EXPECT_EQ(text, L"/query?log=a%20b|%E4%B8%AD|%41");
}

TEST_F(HttpClientTest, SlowAnswerTimesOut) {
  CHttpClient client(Quick());
  std::wstring text = L"stale";
  EXPECT_EQ(client.FetchText(site.Url("/slow"), text), CHttpClient::kTimedOut);
  // A time-out leaves the text empty rather than stale.
  EXPECT_EQ(text, L"");
  // The same object goes on working after a time-out.
  EXPECT_EQ(client.FetchText(site.Url("/chinese"), text), CHttpClient::kOk);
  EXPECT_EQ(text, L"中文测试：充值，客服。");
}

TEST_F(HttpClientTest, EndlessBodyIsAbandonedAtTheCap) {
  CHttpClient client(Quick());
  std::wstring text = L"stale";
  // An endless body ends as kFailed with no partial text.
  EXPECT_EQ(client.FetchText(site.Url("/endless"), text), CHttpClient::kFailed);
  EXPECT_EQ(text, L"");
}

TEST_F(HttpClientTest, OneObjectServesManyRequests) {
  CHttpClient client(Quick());
  for (int i = 0; i < 3; ++i) {
    std::wstring text;
    EXPECT_EQ(client.FetchText(site.Url("/exact1024"), text), CHttpClient::kOk);
    EXPECT_EQ(text.size(), 1024u);
  }
}

TEST(HttpClient, RequestOnTheWire) {
  RawListener raw;
  std::string request;
  // ServeOne runs on its own thread because FetchText blocks until the reply arrives; the join
  // below also makes request visible to this thread.
  std::thread server([&] {
    request = raw.ServeOne("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  });
  CHttpClient client(Quick());
  std::wstring text;
  const std::string port = std::to_string(raw.port);
  // The dot segment in the path is resolved before sending, so the request line asks for /receive.
  int result = client.FetchText(
      platform::Utf8ToWide("http://127.0.0.1:" + port + "/a/../receive?log=x y|中|1"), text);
  server.join();
  EXPECT_EQ(result, CHttpClient::kOk);
  EXPECT_EQ(text, L"ok");
  // The set of headers and their order are fixed, Host carries the port, and no body follows the
  // blank line.
  EXPECT_EQ(request,
            "GET /receive?log=x%20y|%E4%B8%AD|1 HTTP/1.1\r\n"
            "Host: 127.0.0.1:" + port + "\r\n"
            "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)\r\n"
            "Accept: *,*/*\r\n"
            "Accept-Language: zh-cn\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\n"
            "\r\n");
}

TEST(HttpClient, AddressesThatAreNotHttpMakeNoConnection) {
  RawListener raw;
  const std::string port = std::to_string(raw.port);
  // None of these is an http address with a numeric port: there are other schemes, an empty
  // string, no scheme, a missing colon, and a port followed by letters.
  const std::string urls[] = {
      "ftp://127.0.0.1:" + port + "/file",
      "file://127.0.0.1:" + port + "/etc/hosts",
      "",
      "127.0.0.1:" + port,
      "not a url at all",
      "http//127.0.0.1:" + port + "/",
      "http://127.0.0.1:" + port + "x/",
  };
  CHttpClient client(Quick());
  for (const std::string& url : urls) {
    std::wstring text = L"stale";
    EXPECT_EQ(client.FetchText(platform::Utf8ToWide(url), text), CHttpClient::kFailed) << url;
    EXPECT_EQ(text, L"") << url;
  }
  // No connection is waiting afterwards, so FetchText rejected each address before connecting.
  EXPECT_FALSE(raw.HasPendingConnection(100));
}

TEST(HttpClient, UnreachableServersFail) {
  // A port that was free a moment ago refuses; a name under .invalid never resolves.
  int port;
  {
    // The listener closes at the end of this block, which leaves its port free with nothing
    // listening on it.
    RawListener gone;
    port = gone.port;
  }
  const std::string urls[] = {
      "http://127.0.0.1:" + std::to_string(port) + "/",
      "http://no-such-host.invalid/",
  };
  CHttpClient client(Quick());
  for (const std::string& url : urls) {
    std::wstring text = L"stale";
    EXPECT_EQ(client.FetchText(platform::Utf8ToWide(url), text), CHttpClient::kFailed) << url;
    EXPECT_EQ(text, L"") << url;
  }
}

// TLS: a certificate that names another host is accepted when a trusted CA signed it; other
// faults are not waived.
class HttpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the process and the test, so parallel runs and separate tests keep
    // their certificates apart.
    folder = std::filesystem::temp_directory_path() /
             ("dkmr-https-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    certs = std::make_unique<TestCerts>(folder);
  }
  void TearDown() override {
    // The certificates are released while their folder still exists.
    certs.reset();
    std::filesystem::remove_all(folder);
  }
  // Serves "secret" over TLS with `files` and fetches it.
  int Fetch(const TestCertFiles& files, bool trustCa, std::wstring& text) {
    // Each call builds and starts its own TLS server, which is stopped when Fetch returns.
    Running<httplib::SSLServer> tls(files.cert.c_str(), files.key.c_str());
    tls.server.Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secret", "text/plain");
    });
    tls.Start();
    CHttpClient::Options options = Quick();
    // Without trustCa the client is given no CA file for the test certificates.
    if (trustCa) options.trustedCaFile = platform::Utf8ToWide(certs->CaFile().string());
    CHttpClient client(options);
    return client.FetchText(tls.Url("/", "https"), text);
  }
  std::filesystem::path folder;
  std::unique_ptr<TestCerts> certs;
};

TEST_F(HttpsTest, CertificateForAnotherHostIsAccepted) {
  std::wstring text;
  EXPECT_EQ(Fetch(certs->Server("other", "other.example", -1, 10, false), true, text),
            CHttpClient::kOk);
  EXPECT_EQ(text, L"secret");
}

TEST_F(HttpsTest, UntrustedOrExpiredCertificatesAreRefused) {
  struct Case {
    const char* name;
    TestCertFiles files;
    bool trustCa;
  };
  const Case cases[] = {
      {"self-signed", certs->Server("self", "127.0.0.1", -1, 10, true), true},
      {"expired", certs->Server("old", "other.example", -10, -1, false), true},
      {"CA not trusted", certs->Server("good", "other.example", -1, 10, false), false},
  };
  for (const Case& c : cases) {
    std::wstring text = L"stale";
    EXPECT_EQ(Fetch(c.files, c.trustCa, text), CHttpClient::kFailed) << c.name;
    EXPECT_EQ(text, L"") << c.name;
  }
}

}  // namespace
