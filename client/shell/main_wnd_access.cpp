// The launcher's side of the access dialog: creating, placing, showing, reloading and closing it.
#include "main_wnd.h"
#include "web/web_dlg.h"

using namespace platform;

bool CMainWnd::AccessDialogAlive() const { return m_state.accessDlg && IsWindow(m_state.accessDlgWnd); }

void CMainWnd::CreateAccessDialog() {
  auto* dlg = new CWebDlg(*this, this);
  m_state.accessDlg = dlg;
  m_state.accessDlgWnd = nullptr;
  if (!dlg->Create(IDD_WEB_DLG, this)) {
    // A dialog whose initialisation failed has destroyed and deleted itself: it is absent.
    m_state.accessDlg = nullptr;
    return;
  }
  m_state.accessDlgWnd = dlg->m_hWnd;
  dlg->SetFocus();
  // Placed in both start modes, so it sits on the access-page rectangle before it is first shown.
  PlaceAccessDialog();
  dlg->ShowWindow(SW_HIDE);
}

void CMainWnd::PlaceAccessDialog() {
  if (!AccessDialogAlive()) return;
  RECT r;
  GetWindowRect(&r);
  const RECT& page = m_state.accessPage;
  m_state.accessDlg->MoveWindow(r.left + page.left, r.top + page.top, page.Width(), page.Height(), TRUE);
}

void CMainWnd::ShowAccessDialog(bool show) {
  if (AccessDialogAlive()) m_state.accessDlg->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMainWnd::CloseAccessDialog() {
  if (AccessDialogAlive()) m_state.accessDlg->OnCancel();  // takes the dialog down; it deletes itself
  m_state.accessDlg = nullptr;
  m_state.accessDlgWnd = nullptr;
}

// The access address itself, not whatever the page has navigated to since: a reload of an
// address that opened the game would open it again.
void CMainWnd::ReloadAccessPage() {
  if (AccessDialogAlive()) m_state.accessDlg->ReloadAccessPage();
}

// The dialog is first shown after its first page, and only together with the launcher: while the
// launcher is hidden (a hidden start, the boss key) the launcher's next showing shows it.
void CMainWnd::AccessPageLoaded() {
  if (!m_state.accessPagePending) return;
  m_state.accessPagePending = false;
  if (IsWindowVisible()) ShowAccessDialog(true);
}

void CMainWnd::OnShowWindow(BOOL show, UINT status) {
  // After a hidden start the dialog is created at the launcher's first real showing (not when a
  // hidden launcher is told to stay hidden).
  if (show && !m_state.accessDlgCreated) {
    CreateAccessDialog();
    m_state.accessDlgCreated = true;
  }
  if (!m_bHoldAccessDialog) ShowAccessDialog(show && !m_state.accessPagePending);
  CWnd::OnShowWindow(show, status);
}

void CMainWnd::OnMove(int x, int y) {
  CWnd::OnMove(x, y);
  if (AccessDialogAlive()) PlaceAccessDialog();
}
