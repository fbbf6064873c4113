// The launcher's start report: one usage report ten seconds after start, and the debug privilege
// that the game window's memory trimming relies on.
#include "common/usage_report_sender.h"
#include "main_wnd.h"
#include "platform/privilege.h"

using namespace platform;

void CMainWnd::EnableDebugPrivilege() { EnableDebugCapability(); }

void CMainWnd::OnTimer(UINT_PTR id) {
  if (id == static_cast<UINT_PTR>(m_state.reportTimerId)) {
    KillTimer(id);
    if (!m_state.shared.userId.empty()) SendUsageReportInBackground(m_state.shared.userId, L"dkmr", L"4");
  }
  CWnd::OnTimer(id);
}
