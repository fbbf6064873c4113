// Until the access dialog exists the launcher has none: every step that needs it is skipped.
#include "main_wnd.h"

void CMainWnd::CreateAccessDialog() {}
void CMainWnd::PlaceAccessDialog() {}
bool CMainWnd::AccessDialogAlive() const { return false; }
void CMainWnd::ShowAccessDialog(bool) {}
void CMainWnd::CloseAccessDialog() {}
void CMainWnd::RefreshAccessPage() {}
