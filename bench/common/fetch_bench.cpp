// FetchText against the curl program (and against libcurl called directly) fetching the same
// page from a server on loopback.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/http_client.h"
#include "platform/text.h"

extern char** environ;

namespace {

class LocalSite {
 public:
  LocalSite() {
    body.assign(16 * 1024, 'x');
    server.set_tcp_nodelay(true);  // answer head and body are written separately
    server.Get("/page", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "text/html; charset=utf-8");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    url = "http://127.0.0.1:" + std::to_string(port) + "/page";
  }
  ~LocalSite() {
    server.stop();
    thread.join();
  }
  httplib::Server server;
  std::string body;
  std::string url;
  int port = 0;
  std::thread thread;
};

LocalSite& Site() {
  static LocalSite site;
  return site;
}

// One client for many fetches, as the heartbeat uses it.
void BM_Fetch_FetchText(benchmark::State& state) {
  const std::wstring url = platform::Utf8ToWide(Site().url);
  CHttpClient client;
  std::wstring text;
  for (auto _ : state) {
    if (client.FetchText(url, text) != CHttpClient::kOk || text.size() != Site().body.size())
      state.SkipWithError("fetch failed");
  }
}
BENCHMARK(BM_Fetch_FetchText)->UseRealTime();

// A new client per fetch, as the usage report uses it.
void BM_Fetch_FetchTextNewClient(benchmark::State& state) {
  const std::wstring url = platform::Utf8ToWide(Site().url);
  std::wstring text;
  for (auto _ : state) {
    CHttpClient client;
    if (client.FetchText(url, text) != CHttpClient::kOk) state.SkipWithError("fetch failed");
  }
}
BENCHMARK(BM_Fetch_FetchTextNewClient)->UseRealTime();

// `curl -s -o /dev/null URL`, one process per fetch.
void BM_Fetch_CurlProgram(benchmark::State& state) {
  const std::string url = Site().url;
  const char* argv[] = {"curl", "-s", "-o", "/dev/null", url.c_str(), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
      state.SkipWithError("cannot start curl");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("curl failed");
  }
}
BENCHMARK(BM_Fetch_CurlProgram)->UseRealTime();

// libcurl's easy interface with one reused handle: the floor our layer builds on.
void BM_Fetch_LibcurlEasy(benchmark::State& state) {
  const std::string url = Site().url;
  CURL* easy = curl_easy_init();
  std::string sink;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION,
                   +[](char* p, size_t s, size_t n, void* u) -> size_t {
                     static_cast<std::string*>(u)->append(p, s * n);
                     return s * n;
                   });
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  for (auto _ : state) {
    sink.clear();
    if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("fetch failed");
  }
  curl_easy_cleanup(easy);
}
BENCHMARK(BM_Fetch_LibcurlEasy)->UseRealTime();

}  // namespace
