// The launcher's side of the access dialog: creating, placing, showing, reloading and closing it.
#include "main_wnd.h"
#include "web/web_dlg.h"

using namespace platform;

bool CMainWnd::AccessDialogAlive() const { return m_pAccessDlg && IsWindow(m_hAccessDlg); }

void CMainWnd::CreateAccessDialog() {
  auto* dlg = new CWebDlg(this);
  m_pAccessDlg = dlg;
  m_hAccessDlg = nullptr;
  if (!dlg->Create(IDD_WEB_DLG, this)) {
    // A dialog whose initialisation failed has destroyed and deleted itself: it is absent.
    m_pAccessDlg = nullptr;
    return;
  }
  m_hAccessDlg = dlg->m_hWnd;
  dlg->SetFocus();
  // Placed in both start modes, so it sits on the access-page rectangle before it is first shown.
  PlaceAccessDialog();
  dlg->ShowWindow(SW_HIDE);
}

void CMainWnd::PlaceAccessDialog() {
  if (!AccessDialogAlive()) return;
  RECT r;
  GetWindowRect(&r);
  m_pAccessDlg->MoveWindow(r.left + m_rcAccessPage.left, r.top + m_rcAccessPage.top, m_rcAccessPage.Width(),
                           m_rcAccessPage.Height(), TRUE);
}

void CMainWnd::ShowAccessDialog(bool show) {
  if (AccessDialogAlive()) m_pAccessDlg->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMainWnd::CloseAccessDialog() {
  if (AccessDialogAlive()) m_pAccessDlg->OnCancel();  // takes the dialog down; it deletes itself
  m_pAccessDlg = nullptr;
  m_hAccessDlg = nullptr;
}

void CMainWnd::RefreshAccessPage() {
  if (!AccessDialogAlive()) return;
  if (IWebBrowser2* browser = m_pAccessDlg->GetBrowser()) browser->Refresh();
}
