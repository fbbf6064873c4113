/*
 * Runs a loopback TCP server that hands each accepted connection to the script once the request
 * head has arrived. The constructor binds an ephemeral port and starts the acceptor thread. Accept
 * and each Serve thread poll in 20 ms steps so that they notice stopping_, and they share open_
 * and threads_ under mutex_. The destructor sets stopping_ and joins the acceptor, so threads_
 * stops growing. It then shuts down the sockets still open, to wake their threads, and joins those
 * threads.
 */
#include "fault_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "platform/text.h"

FaultServer::FaultServer(Script script, int maxConnections)
    : script_(std::move(script)), maxConnections_(maxConnections) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listenFd_, 8);
  // Port 0 in addr let the system pick a free port, and getsockname reads that port back.
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

FaultServer::~FaultServer() {
  stopping_ = true;
  acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
  }
  for (std::thread& t : threads_) t.join();
  ::close(listenFd_);
}

std::wstring FaultServer::Url(const std::string& path) const {
  return platform::Utf8ToWide("http://127.0.0.1:" + std::to_string(port_) + path);
}

void FaultServer::Accept() {
  while (!stopping_ && accepted_ < maxConnections_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++accepted_;
    std::lock_guard lock(mutex_);
    open_.push_back(fd);
    threads_.emplace_back([this, fd] { Serve(fd); });
  }
}

void FaultServer::Serve(int fd) {
  Connection c;
  c.fd_ = fd;
  c.server_ = this;
  char buf[4096];
  // A peer that closes or fails before the blank line still gets the script, with whatever part of
  // the head arrived.
  while (c.request_.find("\r\n\r\n") == std::string::npos && !stopping_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    c.request_.append(buf, static_cast<std::size_t>(n));
  }
  if (!stopping_) script_(c);
  std::lock_guard lock(mutex_);
  // The fd leaves open_ under the lock before it is closed, so the destructor never shuts down a
  // number that is already closed and possibly reused.
  open_.erase(std::find(open_.begin(), open_.end(), fd));
  ::close(fd);
}

bool FaultServer::Connection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (server_->stopping_) return false;
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    server_->sent_ += static_cast<std::uint64_t>(n);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool FaultServer::Connection::Pause(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (server_->stopping_) return false;
    // Sleeps in slices of at most 10 ms so that a stop ends the wait quickly; Pause(8000) checks
    // stopping_ about 800 times.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 10)));
  }
  return !server_->stopping_;
}
