#pragma once
// The game window with its customer service on the headless desktop: the stand-in site serving
// in this process on a free port (service host and heartbeat host), and the modules built for the
// tests, reached through their control functions.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "game/game_fixture.h"
#include "game/service/service_setup.h"
#include "game_workers/worker_fixture.h"
#include "launcher_host/client_messages.h"
#include "operator_site.h"
#include "platform/module.h"
#include "platform/text.h"

// The stand-in site on an ephemeral port, serving in its own thread.
class SiteRunner {
 public:
  SiteRunner() : site(OperatorSite::Options{SITE_PAGES, {}, true}) {
    port = site.Bind("127.0.0.1", 0);
    thread = std::thread([this] { site.Run(); });
  }
  ~SiteRunner() {
    site.Stop();
    thread.join();
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port); }
  // A GET on the site; the body.
  std::string Get(const std::string& path) {
    httplib::Client cli("127.0.0.1", port);
    auto res = cli.Get(path);
    return res ? res->body : std::string();
  }
  std::size_t HeartbeatCount() const { return site.Heartbeats().size(); }
  OperatorSite site;
  int port = 0;
  std::thread thread;
};

// The control functions of a test module (the same loaded copy the game window uses).
class FakeModule {
 public:
  explicit FakeModule(const char* path) : handle_(platform::LoadLibraryW(platform::Utf8ToWide(path))) {}
  bool Loaded() const { return handle_ != nullptr; }
  std::string Calls() const { return reinterpret_cast<const char* (*)()>(Find("fake_calls"))(); }
  void Reset(const char* page = nullptr) const { reinterpret_cast<void (*)(const char*)>(Find("fake_reset"))(page); }
  int Fire(const char* text) const { return reinterpret_cast<int (*)(const char*)>(Find("fake_fire"))(text); }
  void Pulse(bool on) const { reinterpret_cast<void (*)(int)>(Find("fake_pulse"))(on ? 1 : 0); }

 private:
  platform::FARPROC Find(const char* name) const {
    platform::FARPROC f = platform::GetProcAddress(handle_, name);
    if (!f) ADD_FAILURE() << "no " << name;
    return f;
  }
  platform::HMODULE handle_;
};

constexpr unsigned kTestHeartbeatMs = 30;

class ServiceWindow : public GameWindow {
 protected:
  void SetUp() override {
    GameWindow::SetUp();
    site = std::make_unique<SiteRunner>();
  }
  void TearDown() override {
    GameWindow::TearDown();
    site.reset();
  }
  game_service::ServiceSetup Setup(const std::string& module) const {
    game_service::ServiceSetup setup;
    setup.modulePath = platform::Utf8ToWide(module);
    setup.serviceHost = site->Host();
    setup.heartbeatHost = site->Host();
    setup.heartbeatPeriodMs = kTestHeartbeatMs;
    return setup;
  }
  // As the launcher opens it, with `module` as the customer-service module.
  void OpenWith(const std::string& module, bool maximized = true) {
    host.state.maximized = maximized ? 1 : 0;
    game = new ProbeGame(host, game_workers::CacheCleanerSteps::Platform(), Setup(module));
    ASSERT_TRUE(platform::IsWindow(game->GetSafeHwnd()));
    h = game->GetSafeHwnd();
    host.held = h;
    if (maximized) game->SendMessage(platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, 0);
    game->ShowWindow(platform::SW_SHOW);
    desk->Pump();
  }
  // The service button's press at the centre of its rectangle.
  void PressService() {
    const platform::RECT r = game->Layout().service;
    desk->Click(h, Centre(r));
    desk->Pump();
  }
  bool WaitFor(const std::function<bool()>& done, unsigned ms = 5000) { return PumpUntil(*desk, done, ms); }
  std::vector<std::wstring> MessageTexts() const {
    std::vector<std::wstring> texts;
    for (const auto& box : desk->messageBoxes) texts.push_back(box.text);
    return texts;
  }

  std::unique_ptr<SiteRunner> site;
};

// The seven-field request the access page sends.
inline const std::wstring kRequest = L"玩家|10001|dkmr|7|f4|f5|f6|";
