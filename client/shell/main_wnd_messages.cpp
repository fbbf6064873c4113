// The launcher as the hub: the private messages from the access dialog and the game window, and
// what the other windows ask of it.
#include "main_wnd.h"
#include "platform/app.h"
#include "web/web_dlg.h"

using namespace platform;

LRESULT CMainWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TRAY_CALLBACK:
      return OnTrayCallback(lParam);
    case WM_OPEN_GAME:
      OnOpenGame();
      break;
    case WM_LEAVE_GAME:
      OnLeaveGame();
      break;
    case WM_START_IM:
      OnStartIm();
      break;
    default:
      return CWnd::WindowProc(msg, wParam, lParam);
  }
  // The framework's dispatch follows (and finds no handler), unless the window went meanwhile.
  if (!IsWindow(m_hWnd)) return 0;
  return CWnd::WindowProc(msg, wParam, lParam);
}

// ---- LauncherHost ----

void CMainWnd::OpenGame() { SendMessage(WM_OPEN_GAME); }

void CMainWnd::LeaveGame() { PostMessage(WM_LEAVE_GAME); }

void CMainWnd::StartChat() { PostMessage(WM_START_IM); }

// Asked from the other windows' handlers too: whatever runs in the box's loop may take the
// launcher down, or the application may delete it.
void CMainWnd::ConfirmExit() {
  const WindowWatch self(*this);
  const int answer = MessageBox(nullptr, L"确定要退出吗？", L"退出提示", MB_OKCANCEL | MB_ICONQUESTION);
  if (answer == IDOK && self.Alive()) SendMessage(WM_CLOSE);
}

// ---- Messages ----

// The launcher hides only when there is a game window to play in.
void CMainWnd::OnOpenGame() {
  if (!GameWindow() && !OpenGameWindow()) return;
  ShowWindow(SW_HIDE);
}

void CMainWnd::OnLeaveGame() {
  CloseGameWindow();
  ReloadAccessPage();
  // The launcher comes up first and its dialog after it, so that a desktop stacks the dialog
  // above the launcher, where the player picks the next server. (Showing the dialog with the
  // launcher and then hiding and showing it again races with the window manager, which may still
  // be taking in the first showing, and can leave the dialog off the screen.)
  m_bHoldAccessDialog = true;
  ShowWindow(SW_SHOW);
  m_bHoldAccessDialog = false;
  SetForegroundWindow();
  ShowAccessDialog(IsWindowVisible() && !m_state.accessPagePending);
}

// A page calls "ShowIM" and then "OpenGame" in one go. Its calls reach the launcher one by one,
// and this message may come before the game window exists: the window opened next takes it.
void CMainWnd::OnStartIm() {
  if (m_state.shared.imRequest.empty()) return;
  if (!GameWindow()) {
    m_state.imStartPending = true;
    return;
  }
  m_state.imStartPending = false;
  StartGameCustomerService(std::wstring(m_state.shared.imRequest));
}
