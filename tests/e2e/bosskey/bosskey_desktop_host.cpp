// A test-only program for the boss-key dialog on a real desktop: a hidden launcher stand-in that
// registers the boss key the way the launcher does, and a game-window stand-in on which a click
// opens the dialog (as the game window's boss-key button does). It reports on standard output:
//   "registered <value>"          the starting boss key is registered
//   "replace <value> ok|refused"  the dialog asked for another key
//   "closed <value> <name>"       the dialog returned; the launcher's value and name text
//   "hotkey <id>"                 the boss key was pressed
// Message boxes carry the program's name as caption. With "--probe <value>" it only tries to
// register that key and answers "free" (exit 0) or "taken" (exit 3); with "--hold <value>" it
// registers the key and keeps it until it is ended (another program holding a combination).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bosskey/run_bosskey_dialog.h"
#include "launcher_host/client_messages.h"
#include "platform/app.h"
#include "platform/draw.h"
#include "platform/gtk_backend.h"
#include "platform/text.h"
#include "shell/boss_key.h"

using namespace platform;

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

bool Register(HWND hwnd, int value) {
  HotKeyRegistration r = ToHotKeyRegistration(value);
  return RegisterHotKey(hwnd, kBossHotKeyId, r.modifiers, r.vk) != FALSE;
}

class LauncherWindow : public CWnd {
 public:
  void OnHotKey(UINT id, UINT modifiers, UINT vk) override {
    Say("hotkey " + std::to_string(id));
    CWnd::OnHotKey(id, modifiers, vk);
  }
};

class Launcher : public LauncherHost {
 public:
  LauncherWindow window;
  SharedLauncherState state;
  bool ReplaceBossKey(int value) override {
    UnregisterHotKey(window.m_hWnd, kBossHotKeyId);
    const bool ok = value == -1 || Register(window.m_hWnd, value);
    Say("replace " + std::to_string(value) + (ok ? " ok" : " refused"));
    return ok;
  }
  SharedLauncherState& Shared() override { return state; }
  void OpenGame() override {}
  void LeaveGame() override {}
  void StartChat() override {}
  void ConfirmExit() override {}
  void AccessPageLoaded() override {}
  RECT AccessPageRect() const override { return {}; }
  HWND GameWindowHandle() const override { return nullptr; }
};

// The game window: a plain dark page; a click on it opens the dialog, as the boss-key button does.
class GameWindow : public CWnd {
 public:
  explicit GameWindow(Launcher& launcher) : launcher_(launcher) {}
  void OnPaint() override {
    CPaintDC dc(this);
    Graphics(dc.surface()).Clear(0xFF203048);
  }
  void OnLButtonUp(UINT flags, POINT pt) override {
    RunBossKeyDialog(this, launcher_);
    Say("closed " + std::to_string(launcher_.state.bossKey) + " " + WideToUtf8(launcher_.state.bossKeyName));
    CWnd::OnLButtonUp(flags, pt);
  }

 private:
  Launcher& launcher_;
};

}  // namespace

int main(int argc, char** argv) {
  auto backend = CreateGtkBackend(&argc, &argv);
  if (!backend) {
    std::fprintf(stderr, "bosskey_desktop_host: no display\n");
    return 1;
  }
  SetBackend(std::move(backend));
  CWinApp app;  // message boxes take its name as their caption

  if (argc == 3 && (std::string(argv[1]) == "--probe" || std::string(argv[1]) == "--hold")) {
    CWnd probe;
    probe.CreateEx(0, L"probe", WS_POPUP, RECT{0, 0, 10, 10}, nullptr);
    const bool free = Register(probe.m_hWnd, std::atoi(argv[2]));
    Say(free ? "free" : "taken");
    if (free && std::string(argv[1]) == "--hold") return RunMessageLoop();
    return free ? 0 : 3;
  }

  Launcher launcher;
  launcher.state.bossKey = argc >= 2 ? ParseBossKeyValue(Utf8ToWide(argv[1])) : 121;
  launcher.state.bossKeyName = argc >= 3 ? Utf8ToWide(argv[2]) : L"F10";
  launcher.window.CreateEx(0, L"launcher", WS_POPUP, RECT{0, 0, 100, 100}, nullptr);
  if (launcher.state.bossKey != -1 && Register(launcher.window.m_hWnd, launcher.state.bossKey)) {
    Say("registered " + std::to_string(launcher.state.bossKey));
  }
  GameWindow game(launcher);
  game.CreateEx(0, L"bosskey-test-game", WS_POPUP | WS_VISIBLE, RECT{200, 150, 1200, 850}, nullptr);
  return RunMessageLoop();
}
