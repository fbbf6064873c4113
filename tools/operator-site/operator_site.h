#pragma once
// The stand-in for the operator's web site: static pages from a folder, the log endpoint that
// checks usage reports, the heartbeat endpoint, and test endpoints that list what arrived.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

class OperatorSite {
 public:
  struct Options {
    std::filesystem::path root;     // the pages folder
    std::filesystem::path logFile;  // JSON lines of every report and heartbeat; empty: none
    bool quiet = false;             // no line per report on standard output
  };

  explicit OperatorSite(Options options);
  ~OperatorSite();
  OperatorSite(const OperatorSite&) = delete;
  OperatorSite& operator=(const OperatorSite&) = delete;

  // Binds to `host`:`port` (0 picks a free port). Returns the port, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop(); returns false when serving could not start.
  bool Run();
  // Safe from any thread, before or while Run() runs.
  void Stop();

  // JSON objects, one per report / heartbeat received, oldest first.
  std::vector<std::string> Reports() const;
  std::vector<std::string> Heartbeats() const;
  // JSON objects, one per page request (path, raw query, status), oldest first. Kept in memory
  // only, not in the log file.
  std::vector<std::string> Pages() const;

 private:
  void Record(std::vector<std::string>& list, const std::string& json);
  void Routes();

  Options m_options;
  std::unique_ptr<httplib::Server> m_server;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_reports;
  std::vector<std::string> m_heartbeats;
  std::vector<std::string> m_pages;
  // Customer-service test switches: messages queued per player id, and the heartbeat's answer.
  std::map<std::string, int> m_pendingService;
  std::string m_heartbeatAnswer = "1";
  std::FILE* m_log = nullptr;
  bool m_stopped = false;
  std::atomic<bool> m_inRun{false};
};

// `text` as a JSON string literal (UTF-8 kept, control characters escaped).
std::string JsonString(const std::string& text);
