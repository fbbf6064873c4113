#pragma once
// The launcher: the client's main window, skinned and irregularly shaped, and the hub that owns
// the state the other windows share and answers what they ask of it (LauncherHost).
#include <array>
#include <memory>
#include <string>

#include "launcher_buttons.h"
#include "launcher_host/client_messages.h"
#include "launcher_host/launcher_host.h"
#include "launcher_state.h"
#include "platform/draw.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "resources/resource_ids.h"
#include "start_mode.h"

constexpr int kTrayIconId = IDI_MAIN;

class CMainWnd : public platform::CWnd, public LauncherHost {
 public:
  // Creates the window at once. When that fails, the window does not exist and CreationFailure()
  // says why.
  explicit CMainWnd(StartMode mode);
  ~CMainWnd() override;

  // The process-wide launcher pointer: set during creation, cleared when the launcher's window is
  // destroyed.
  static CMainWnd* Launcher();

  LauncherState& State() { return m_state; }
  const LauncherState& State() const { return m_state; }
  const std::string& CreationFailure() const { return m_strCreationFailure; }

  void RedrawLauncher();
  void CreateAccessDialog();
  void PlaceAccessDialog();
  void ToggleBossTarget();
  void EnableDebugPrivilege();

  // LauncherHost
  void OpenGame() override;
  void LeaveGame() override;
  void StartChat() override;
  void ConfirmExit() override;
  void AccessPageLoaded() override;
  platform::RECT AccessPageRect() const override { return m_state.accessPage; }
  platform::HWND GameWindowHandle() const override;
  bool ReplaceBossKey(int value) override;
  SharedLauncherState& Shared() override { return m_state.shared; }

  // Skin.
  int m_nWidth = 0;
  int m_nHeight = 0;
  // background, close, minimise, home, recharge, service, forum
  std::array<std::unique_ptr<platform::Image>, 7> m_images;
  LauncherButtons m_buttons;

 protected:
  int OnCreate() override;
  void OnDestroy() override;
  void OnMouseMove(platform::UINT flags, platform::POINT pt) override;
  void OnLButtonDown(platform::UINT flags, platform::POINT pt) override;
  void OnLButtonUp(platform::UINT flags, platform::POINT pt) override;
  void OnClose() override;
  void OnShowWindow(platform::BOOL show, platform::UINT status) override;
  void OnMove(int x, int y) override;
  void OnTimer(platform::UINT_PTR id) override;
  void OnHotKey(platform::UINT id, platform::UINT modifiers, platform::UINT vk) override;
  platform::BOOL OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
  platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

 private:
  platform::LRESULT OnTrayCallback(platform::LPARAM mouseMessage);
  void OnOpenGame();
  void OnLeaveGame();
  void OnStartIm();
  void LoadImages();
  void PlaceOnScreen();
  void RegisterBossKey();
  // Whether the access dialog's window is there (it may have destroyed itself).
  bool AccessDialogAlive() const;
  void ShowAccessDialog(bool show);
  void CloseAccessDialog();
  void ReloadAccessPage();
  // The game window as a window, or null when there is none.
  platform::CWnd* GameWindow() const;
  // False when the game window could not be created.
  bool OpenGameWindow();
  void CloseGameWindow();
  void StartGameCustomerService(std::wstring imRequest);

  LauncherState m_state;
  std::string m_strCreationFailure;
  platform::NOTIFYICONDATA m_tray;
  // While set, the launcher's showing leaves the access dialog as it is (leaving the game shows
  // the dialog itself, after the launcher).
  bool m_bHoldAccessDialog = false;
};
