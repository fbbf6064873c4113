#pragma once
// The launcher: the client's main window, skinned and irregularly shaped, and the hub whose state
// the other windows share.
#include <array>
#include <memory>
#include <string>

#include "launcher_buttons.h"
#include "platform/draw.h"
#include "platform/shell.h"
#include "platform/window.h"

class CWebDlg;
class CSlignGame;

// Private messages.
constexpr platform::UINT WM_TRAY_CALLBACK = 1124;
constexpr platform::UINT WM_OPEN_GAME = 1125;
constexpr platform::UINT WM_LEAVE_GAME = 1126;
constexpr platform::UINT WM_START_IM = 1225;
constexpr platform::UINT ID_TRAY_EXIT = 32772;
constexpr int IDR_TRAY_MENU = 161;
constexpr int IDI_MAIN = 148;
constexpr int kTrayIconId = 148;
constexpr platform::UINT_PTR kReportTimerId = 1002;

class CMainWnd : public platform::CWnd {
 public:
  // Creates the window at once; startMode 0 normal, 1 hidden.
  explicit CMainWnd(int startMode);
  ~CMainWnd() override;

  // The process-wide launcher pointer: set during creation, never cleared.
  static CMainWnd* Launcher();

  void RedrawLauncher();
  void CreateAccessDialog();
  void PlaceAccessDialog();
  void ToggleBossTarget();
  void EnableDebugPrivilege();
  static void ConfirmExit(CMainWnd* launcher);

  // Skin.
  int m_nWidth = 0;
  int m_nHeight = 0;
  // background, close, minimise, home, recharge, service, forum
  std::array<std::unique_ptr<platform::Image>, 7> m_images;
  LauncherButtons m_buttons;

  // Shared state.
  std::wstring m_strProgramFolder;
  int m_bAccessDlgCreated = 1;
  CWebDlg* m_pAccessDlg = nullptr;
  platform::HWND m_hAccessDlg = nullptr;  // the dialog's window, to tell whether it still exists
  int m_nReportTimerId = static_cast<int>(kReportTimerId);
  platform::RECT m_rcAccessPage{255, 211, 805, 565};
  std::wstring m_strUserId;
  std::wstring m_strSecondUserId;
  std::wstring m_strPayUrl;
  std::wstring m_strGameUrl;
  std::wstring m_strServerCaption;
  int m_bAccessPagePending = 1;
  std::wstring m_strSettingsPath;
  std::wstring m_strBossKeyName = L"无";
  int m_nBossKey = -1;
  CSlignGame* m_pGame = nullptr;
  int m_bMaximized = 1;
  int m_bAccountBound = 1;
  std::wstring m_strImRequest;
  // Set by 1125 while the game window cannot be opened yet; the request is kept here.
  bool m_bGameRequested = false;

 protected:
  int OnCreate() override;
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
  void RegisterBossKey();
  // Whether the access dialog's window is there (it may have destroyed itself).
  bool AccessDialogAlive() const;
  void ShowAccessDialog(bool show);
  void CloseAccessDialog();
  void RefreshAccessPage();
  // The game window as a window, or null when there is none.
  platform::CWnd* GameWindow() const;
  void OpenGameWindow();
  void CloseGameWindow();
  void StartGameCustomerService(std::wstring imRequest);

  platform::NOTIFYICONDATA m_tray;
};
