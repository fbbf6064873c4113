// operator-site: the stand-in for the operator's web site on loopback.
//
//   operator-site [--port N] [--root DIR] [--log FILE] [--host ADDR] [--quiet]
//
// Prints "listening on http://HOST:PORT" once it accepts connections (with --port 0, the port
// it picked) and stops cleanly on SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "operator_site.h"

#ifndef OPERATOR_SITE_WWW
#define OPERATOR_SITE_WWW "www"
#endif

namespace {

int Usage() {
  std::cerr << "usage: operator-site [--port N] [--root DIR] [--log FILE] [--host ADDR] [--quiet]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  OperatorSite::Options options;
  options.root = OPERATOR_SITE_WWW;
  std::string host = "127.0.0.1";
  int port = 18080;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* value = nullptr;
    if (arg == "--port" && (value = next())) {
      char* end = nullptr;
      long n = std::strtol(value, &end, 10);
      if (*end || n < 0 || n > 65535) return Usage();
      port = static_cast<int>(n);
    } else if (arg == "--root" && (value = next())) {
      options.root = value;
    } else if (arg == "--log" && (value = next())) {
      options.logFile = value;
    } else if (arg == "--host" && (value = next())) {
      host = value;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else {
      return Usage();
    }
  }

  // Termination signals are taken by one thread that stops the server; every other thread
  // (the server's included) inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  OperatorSite site(options);
  errno = 0;
  int bound = site.Bind(host, port);
  if (bound < 0) {
    // The socket calls' own reason (a port in use, a host that is not this machine's).
    const int why = errno;
    std::cerr << "operator-site: cannot listen on " << host << ":" << port
              << (why ? std::string(": ") + std::strerror(why) : std::string()) << "\n";
    return 1;
  }
  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    site.Stop();
  });
  std::cout << "listening on http://" << host << ":" << bound << std::endl;
  bool ok = site.Run();
  // Wake the signal thread when serving ended on its own.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  std::cout << "stopped" << std::endl;
  return ok ? 0 : 1;
}
