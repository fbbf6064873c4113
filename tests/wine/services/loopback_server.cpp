#include "loopback_server.h"

#include <ws2tcpip.h>

namespace {

// The static instance in ListenOnLoopback starts winsock on first use and cleans it up when the
// program exits.
struct WinsockUser {
  WinsockUser() {
    ::WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~WinsockUser() { ::WSACleanup(); }
};

::SOCKET ListenOnLoopback(int* port) {
  static WinsockUser winsock;
  ::SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return s;
  ::sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int len = sizeof a;
  // Port zero in the address lets the system choose a free port, and getsockname then reads the
  // chosen one back in network order for ntohs.
  if (::bind(s, reinterpret_cast<::sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 8) != 0 ||
      ::getsockname(s, reinterpret_cast<::sockaddr*>(&a), &len) != 0) {
    ::closesocket(s);
    return INVALID_SOCKET;
  }
  *port = ntohs(a.sin_port);
  return s;
}

}  // namespace

bool LoopbackServer::Connection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // Checked before every send, so a script's sending loop ends once the destructor has started.
    if (server_->stopping_) return false;
    const int n = ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool LoopbackServer::Connection::Pause(int ms) {
  // Sleeps in 10 ms steps so a stop is noticed within about one step; Pause(25) sleeps three
  // steps, 30 ms in all.
  for (int waited = 0; waited < ms; waited += 10) {
    if (server_->stopping_) return false;
    ::Sleep(10);
  }
  return !server_->stopping_;
}

LoopbackServer::LoopbackServer(Script script) : script_(std::move(script)) {
  listen_ = ListenOnLoopback(&port_);
  if (listen_ != INVALID_SOCKET) acceptor_ = std::thread([this] { Accept(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  if (listen_ != INVALID_SOCKET) ::closesocket(listen_);
  if (acceptor_.joinable()) acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    for (::SOCKET s : open_) ::shutdown(s, SD_BOTH);
  }
  for (std::thread& t : threads_) t.join();
}

std::string LoopbackServer::lastRequest() {
  std::lock_guard lock(mutex_);
  return lastRequest_;
}

void LoopbackServer::Accept() {
  while (!stopping_) {
    ::SOCKET s = ::accept(listen_, nullptr, nullptr);
    if (s == INVALID_SOCKET) return;
    std::lock_guard lock(mutex_);
    if (stopping_) {
      ::closesocket(s);
      return;
    }
    open_.push_back(s);
    threads_.emplace_back([this, s] { Serve(s); });
  }
}

void LoopbackServer::Serve(::SOCKET s) {
  Connection c;
  c.socket_ = s;
  c.server_ = this;
  char buf[4096];
  // Reads until the blank line that ends the head or until 64 KiB; a peer that closes early leaves
  // only part of a head.
  while (c.request_.find("\r\n\r\n") == std::string::npos && c.request_.size() < 65536) {
    const int n = ::recv(s, buf, sizeof buf, 0);
    if (n <= 0) break;
    c.request_.append(buf, static_cast<std::size_t>(n));
  }
  {
    std::lock_guard lock(mutex_);
    lastRequest_ = c.request_;
  }
  if (!stopping_) script_(c);
  ::shutdown(s, SD_SEND);
  std::lock_guard lock(mutex_);
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    if (*it == s) {
      open_.erase(it);
      break;
    }
  }
  ::closesocket(s);
}

int ClosedLoopbackPort() {
  int port = 0;
  ::SOCKET s = ListenOnLoopback(&port);
  if (s != INVALID_SOCKET) ::closesocket(s);
  return port;
}
