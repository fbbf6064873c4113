#pragma once
// A loopback HTTP server that plays a scripted, hostile answer on each connection: trickles,
// endless header lines, endless zero bytes, a close in the middle of the head. Bounded: it
// serves at most `maxConnections` connections, a script's waits end when the server stops, and
// the destructor stops it and joins every thread.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class FaultServer {
 public:
  // One connection as the script sees it.
  class Connection {
   public:
    // Sends all of `bytes`; false when the peer has gone or the server is stopping.
    bool Send(std::string_view bytes);
    // Waits `ms`; false when the server is stopping.
    bool Pause(int ms);
    // The request head received before the script started.
    const std::string& request() const { return request_; }

   private:
    friend class FaultServer;
    int fd_ = -1;
    FaultServer* server_ = nullptr;
    std::string request_;
  };
  using Script = std::function<void(Connection&)>;

  explicit FaultServer(Script script, int maxConnections = 4);
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  std::wstring Url(const std::string& path = "/") const;
  std::uint64_t bytesSent() const { return sent_; }
  int connections() const { return accepted_; }

 private:
  void Accept();
  void Serve(int fd);

  Script script_;
  int maxConnections_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> sent_{0};
  std::atomic<int> accepted_{0};
  std::mutex mutex_;
  std::vector<int> open_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};
