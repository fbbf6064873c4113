/*
 * Runs an HTTP server on cpp-httplib that serves files from the root folder, checks usage reports
 * sent to the report path, records heartbeats and page requests, and offers test endpoints that
 * read back what arrived or set the answers given. Handlers change the lists, the per-player
 * counters and the heartbeat answer under one mutex. Record also appends reports and heartbeats to
 * the optional log file. The order of calls is construct, Bind, Run on one thread, and Stop from
 * any thread; m_stopped and m_inRun let a Stop that lands before or during Run's start still end
 * the loop.
 */
#include "operator_site.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "common/usage_record.h"
#include "platform/text.h"
#include "report_check.h"
#include "static_files.h"

namespace {

// Takes the query from the raw target, not the library's parsed parameters, so QueryValue does its
// own decoding: "/x?a=1&b" gives "a=1&b", and a target without "?" gives "".
std::string RawQuery(const httplib::Request& req) {
  std::size_t q = req.target.find('?');
  return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

// Joins ready JSON objects one per line: {"{a}", "{b}"} gives "[{a},\n{b}]\n", and an empty list
// gives "[]\n".
std::string JsonArray(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ",\n";
    out += items[i];
  }
  return out + "]\n";
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out + "\"";
}

OperatorSite::OperatorSite(Options options)
    : m_options(std::move(options)), m_server(std::make_unique<httplib::Server>()) {
  // Opened for appending, so earlier runs' lines stay; if opening fails, m_log stays null and
  // Record keeps only the in-memory lists.
  if (!m_options.logFile.empty()) m_log = std::fopen(m_options.logFile.c_str(), "a");
  // Answers go out in several writes; without this, a kept-alive connection waits for the
  // peer's delayed acknowledgement between them.
  m_server->set_tcp_nodelay(true);
  // The library's default shares the port (SO_REUSEPORT): a second site would bind beside a
  // running one, and a fixed port stays taken for a minute after a site ended. SO_REUSEADDR alone
  // binds over the ended site's closing connections and still refuses a running listener.
  m_server->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  Routes();
}

OperatorSite::~OperatorSite() {
  Stop();
  if (m_log) std::fclose(m_log);
}

int OperatorSite::Bind(const std::string& host, int port) {
  // With port 0 the library chooses a free port, and its return value is passed on as the bound
  // port.
  if (port == 0) return m_server->bind_to_any_port(host);
  return m_server->bind_to_port(host, port) ? port : -1;
}

bool OperatorSite::Run() {
  bool stopped;
  {
    // m_stopped is read and m_inRun is raised under one lock, so a concurrent Stop either sees
    // m_inRun and waits for the loop, or has already set m_stopped and is seen here.
    std::lock_guard<std::mutex> lock(m_mutex);
    stopped = m_stopped;
    m_inRun = true;
  }
  // Stopped before it started: the bound socket is closed only by a running server, so start
  // it and stop it at once.
  std::thread stopper;
  if (stopped) {
    // The helper polls every millisecond until the server runs, then stops it; checking m_inRun
    // ends the wait too if listen_after_bind returns without running.
    stopper = std::thread([this] {
      while (m_inRun && !m_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      m_server->stop();
    });
  }
  bool ok = m_server->listen_after_bind();
  // Cleared before the join so the helper's wait ends even when the server never ran.
  m_inRun = false;
  if (stopper.joinable()) stopper.join();
  return ok;
}

void OperatorSite::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
  }
  // Run() may be about to start its loop; the stop takes only once the loop runs.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (m_inRun && !m_server->is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  m_server->stop();
}

std::vector<std::string> OperatorSite::Reports() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_reports;
}

std::vector<std::string> OperatorSite::Heartbeats() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_heartbeats;
}

std::vector<std::string> OperatorSite::Pages() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pages;
}

// The append and the file write share one lock, so the file's lines keep the list's order; each
// line is flushed so the file can be read while the site runs.
void OperatorSite::Record(std::vector<std::string>& list, const std::string& json) {
  std::lock_guard<std::mutex> lock(m_mutex);
  list.push_back(json);
  if (m_log) {
    std::fputs(json.c_str(), m_log);
    std::fputc('\n', m_log);
    std::fflush(m_log);
  }
}

void OperatorSite::Routes() {
  httplib::Server& s = *m_server;
  const std::string reportPath = platform::WideToUtf8(kUsageReportPath);

  s.Get(reportPath, [this](const httplib::Request& req, httplib::Response& res) {
    const std::string query = RawQuery(req);
    std::string value;
    ReportCheck check;
    // A request without "log" is still recorded, with reason "no log key", and answered "0".
    if (QueryValue(query, "log", value)) {
      check = CheckUsageReport(value);
    } else {
      check.reason = "no log key";
    }
    std::ostringstream json;
    // The raw query and the decoded value are stored next to the result, so a test can see what
    // arrived, rejected reports included.
    json << "{\"kind\":\"report\",\"received\":" << std::time(nullptr)
         << ",\"verified\":" << (check.verified ? "true" : "false")
         << ",\"reason\":" << JsonString(check.reason) << ",\"query\":" << JsonString(query)
         << ",\"log\":" << JsonString(value) << ",\"record\":" << JsonString(check.record)
         << ",\"signature\":" << JsonString(check.signature) << ",\"fields\":[";
    for (std::size_t i = 0; i < check.fields.size(); ++i)
      json << (i ? "," : "") << JsonString(check.fields[i]);
    json << "]}";
    Record(m_reports, json.str());
    if (!m_options.quiet)
      std::cout << "report verified=" << (check.verified ? "yes" : "no") << " " << check.reason
                << " " << check.record << std::endl;
    res.set_content(check.verified ? "1" : "0", "text/plain; charset=utf-8");
  });

  s.Get("/test/reports", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(JsonArray(Reports()), "application/json; charset=utf-8");
  });
  s.Get("/test/heartbeats", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(JsonArray(Heartbeats()), "application/json; charset=utf-8");
  });
  s.Get("/test/pages", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(JsonArray(Pages()), "application/json; charset=utf-8");
  });

  // Customer service: the module's readiness check, its poll for queued messages, and the test
  // switches that queue a message for a player and choose the heartbeat's answer.
  s.Get("/kefu/ready", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("1", "text/plain; charset=utf-8");
  });
  s.Get("/test/service/queue", [this](const httplib::Request& req, httplib::Response& res) {
    std::string uid;
    if (!QueryValue(RawQuery(req), "uid", uid)) {
      res.status = 400;
      res.set_content("no uid", "text/plain; charset=utf-8");
      return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_pendingService[uid];
    res.set_content("queued", "text/plain; charset=utf-8");
  });
  s.Get("/test/service/pending", [this](const httplib::Request& req, httplib::Response& res) {
    std::string uid;
    QueryValue(RawQuery(req), "uid", uid);
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_pendingService.find(uid);
    const bool pending = it != m_pendingService.end() && it->second > 0;
    // Each poll uses up one queued message and erases the entry at zero: after two queues, polls
    // answer 1, 1, then 0.
    if (pending && --it->second == 0) m_pendingService.erase(it);
    res.set_content(pending ? "1" : "0", "text/plain; charset=utf-8");
  });
  s.Get("/test/heartbeat", [this](const httplib::Request& req, httplib::Response& res) {
    std::string answer;
    // Anything but "0" or "1", or a missing key, leaves the current answer unchanged.
    if (!QueryValue(RawQuery(req), "answer", answer) || (answer != "0" && answer != "1")) {
      res.status = 400;
      res.set_content("answer=0 or answer=1", "text/plain; charset=utf-8");
      return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heartbeatAnswer = answer;
    res.set_content(answer, "text/plain; charset=utf-8");
  });

  // Everything else: the heartbeat on "/" and the pages.
  s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string query = RawQuery(req);
    std::string m, c, type;
    // Only "/" with m=game, c=heartbeat and type=cs counts as a heartbeat; any other request on
    // "/" falls through to the files.
    if (req.path == "/" && QueryValue(query, "m", m) && m == "game" &&
        QueryValue(query, "c", c) && c == "heartbeat" && QueryValue(query, "type", type) &&
        type == "cs") {
      std::string user, game, f;
      QueryValue(query, "userid", user);
      QueryValue(query, "g_id", game);
      QueryValue(query, "f_id", f);
      std::ostringstream json;
      json << "{\"kind\":\"heartbeat\",\"received\":" << std::time(nullptr)
           << ",\"userid\":" << JsonString(user) << ",\"g_id\":" << JsonString(game)
           << ",\"f_id\":" << JsonString(f) << ",\"query\":" << JsonString(query) << "}";
      Record(m_heartbeats, json.str());
      // Read under a separate lock after Record returns, because Record takes the same
      // non-recursive mutex itself.
      std::string answer;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        answer = m_heartbeatAnswer;
      }
      res.set_content(answer, "text/plain; charset=utf-8");
      return;
    }
    // Resolved before anything is sent, so the page record carries the status of the answer: 301,
    // 404 or 200.
    StaticTarget target = ResolveStatic(m_options.root, req.path);
    {
      const int status = target.kind == StaticKind::Folder ? 301
                         : target.kind == StaticKind::NotFound ? 404 : 200;
      std::ostringstream json;
      json << "{\"kind\":\"page\",\"received\":" << std::time(nullptr)
           << ",\"path\":" << JsonString(req.path) << ",\"query\":" << JsonString(query)
           << ",\"status\":" << status << "}";
      // Pushed directly, not through Record, so page requests never reach the log file.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_pages.push_back(json.str());
    }
    if (target.kind == StaticKind::Folder) {
      // The redirect keeps the query: a folder asked for as "/docs?x=1" goes to "/docs/?x=1".
      std::string location = req.path + "/";
      if (!query.empty()) location += "?" + query;
      res.set_redirect(location, 301);
      return;
    }
    if (target.kind == StaticKind::NotFound) {
      res.status = 404;
      res.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>404</title></head>"
                      "<body><h1>404 Not Found</h1></body></html>\n",
                      "text/html; charset=utf-8");
      return;
    }
    std::ifstream in(target.file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    res.set_content(std::move(body), ContentTypeFor(target.file).c_str());
  });
}
