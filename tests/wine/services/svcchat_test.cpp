// The customer-service stand-in module on Windows: loaded as the client loads it, it asks the
// service host over WinInet.
#include <gtest/gtest.h>

#include "beside_program.h"
#include "platform/module.h"
#include "platform/text.h"
#include "svcchat.h"
// The system's headers after ours.
#include "loopback_server.h"

namespace {

using InitFn = unsigned char (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                 const char*, const char*, const char*, const char*);

TEST(WinSvcchat, InitAsksTheHostOverWinInet) {
  // The trailing space in the match means the path must be exactly /kefu/ready with no query
  // string; any other request gets "0".
  LoopbackServer ready([](LoopbackServer::Connection& c) {
    const bool asked = c.request().rfind("GET /kefu/ready ", 0) == 0;
    c.Send(std::string("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: close\r\n\r\n") + (asked ? "1" : "0"));
  });
  LoopbackServer notReady([](LoopbackServer::Connection& c) {
    c.Send("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: close\r\n\r\n0");
  });
  platform::HMODULE module = platform::LoadLibraryW(platform::Utf8ToWide(BesideProgram("svcchat.dll")));
  ASSERT_NE(module, nullptr);
  // The exported init is called through a pointer type of ten strings returning one byte.
  auto init = reinterpret_cast<InitFn>(platform::GetProcAddress(module, "init"));
  ASSERT_NE(init, nullptr);
  const std::string up = "127.0.0.1:" + std::to_string(ready.port());
  const std::string down = "127.0.0.1:" + std::to_string(notReady.port());
  const std::string closed = "127.0.0.1:" + std::to_string(ClosedLoopbackPort());
  const struct {
    std::string host;
    unsigned char expected;
  } cases[] = {{up, 1}, {down, 0}, {closed, 0}, {"127.0.0.1:99999", 0}, {"", 0}};
  for (const auto& c : cases) {
    // Only the host and the fourth argument, "uid", are filled in; the rest are empty.
    EXPECT_EQ(init(c.host.c_str(), "", "", "uid", "", "", "", "", "", ""), c.expected) << c.host;
  }
}

}  // namespace
