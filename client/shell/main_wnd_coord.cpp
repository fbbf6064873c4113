// The launcher as the hub: boss key, report timer, the access dialog's showing and placing, and
// the private messages from the access dialog and the game window.
#include "boss_key.h"
#include "common/usage_report_sender.h"
#include "main_wnd.h"
#include "platform/app.h"
#include "platform/privilege.h"

using namespace platform;

// The private messages are handled here and then still passed to the default dispatch, unless a
// handler destroyed the window, when 0 is returned.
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
      break;
  }
  if (!IsWindow(m_hWnd)) return 0;
  return CWnd::WindowProc(msg, wParam, lParam);
}

void CMainWnd::RegisterBossKey() {
  if (m_nBossKey == kNoBossKey) return;
  HotKeyRegistration reg = ToHotKeyRegistration(m_nBossKey);
  RegisterHotKey(m_hWnd, kBossHotKeyId, reg.modifiers, reg.vk);
}

void CMainWnd::EnableDebugPrivilege() { EnableDebugCapability(); }

void CMainWnd::OnShowWindow(BOOL show, UINT status) {
  // The first showing or hiding call creates the access dialog; it is shown only with the launcher
  // and after its page loaded.
  if (!m_bAccessDlgCreated) {
    CreateAccessDialog();
    m_bAccessDlgCreated = 1;
  }
  ShowAccessDialog(show && !m_bAccessPagePending);
  CWnd::OnShowWindow(show, status);
}

void CMainWnd::OnMove(int x, int y) {
  CWnd::OnMove(x, y);
  if (AccessDialogAlive()) PlaceAccessDialog();
}

void CMainWnd::OnTimer(UINT_PTR id) {
  // One-shot: the timer is killed before the report, and no report is sent without a user id.
  if (id == static_cast<UINT_PTR>(m_nReportTimerId)) {
    KillTimer(id);
    if (!m_strUserId.empty()) SendUsageReportInBackground(m_strUserId, L"dkmr", L"4");
  }
  CWnd::OnTimer(id);
}

void CMainWnd::OnHotKey(UINT id, UINT modifiers, UINT vk) {
  if (id == kBossHotKeyId) ToggleBossTarget();
  CWnd::OnHotKey(id, modifiers, vk);
}

void CMainWnd::ToggleBossTarget() {
  CWnd* target = GameWindow();
  if (!target) target = this;
  if (target->IsWindowVisible()) {
    target->ShowWindow(SW_HIDE);
  } else {
    target->ShowWindow(SW_SHOW);
    target->SetForegroundWindow();
  }
}

void CMainWnd::ConfirmExit(CMainWnd* launcher) {
  // Only an OK answer with a launcher given sends WM_CLOSE; a null launcher just asks.
  if (MessageBox(nullptr, L"确定要退出吗？", L"退出提示", MB_OKCANCEL | MB_ICONQUESTION) == IDOK && launcher) {
    launcher->SendMessage(WM_CLOSE);
  }
}

void CMainWnd::OnOpenGame() {
  // An existing game window is reused rather than opened again.
  if (!GameWindow()) OpenGameWindow();
  ShowWindow(SW_HIDE);
}

void CMainWnd::OnLeaveGame() {
  CloseGameWindow();
  // Order: game closed and page refreshed before the launcher shows again and comes forward.
  RefreshAccessPage();
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
}

void CMainWnd::OnStartIm() {
  // The request is copied, so the game window gets its own string.
  if (!m_strImRequest.empty() && GameWindow()) StartGameCustomerService(std::wstring(m_strImRequest));
}
