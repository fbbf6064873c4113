#pragma once
// A scripted HTTP server on 127.0.0.1 (winsock) for the internet tests: each connection's
// request head is read, then the script answers as it likes (whole, in a trickle, never). Stopping
// closes every socket, so a script's sends and pauses end, and joins every thread.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "win32/win32_sdk.h"

class LoopbackServer {
 public:
  class Connection {
   public:
    bool Send(std::string_view bytes);
    // Waits `ms`; false when the server is stopping.
    bool Pause(int ms);
    const std::string& request() const { return request_; }

   private:
    friend class LoopbackServer;
    ::SOCKET socket_ = INVALID_SOCKET;
    LoopbackServer* server_ = nullptr;
    std::string request_;
  };
  using Script = std::function<void(Connection&)>;

  explicit LoopbackServer(Script script);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // The head of the last request served.
  std::string lastRequest();

 private:
  void Accept();
  void Serve(::SOCKET s);

  Script script_;
  ::SOCKET listen_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<::SOCKET> open_;
  std::vector<std::thread> threads_;
  std::string lastRequest_;
  std::thread acceptor_;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
int ClosedLoopbackPort();
