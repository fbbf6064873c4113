#include "app.h"

#include "main_wnd.h"
#include "platform/text.h"
#include "start_mode.h"

using namespace platform;

BOOL CVuzaZoduApp::InitInstance() {
  m_strCmdLine = TrimLeft(TrimRight(m_lpCmdLine));
  int mode = StartModeFromCommandLine(m_strCmdLine);
  int show = mode == 1 ? SW_HIDE : SW_SHOW;
  auto* launcher = new CMainWnd(mode);
  m_pMainWnd = launcher;
  if (IsWindow(launcher->GetSafeHwnd())) {
    launcher->ShowWindow(show);
    launcher->UpdateWindow();
  }
  return TRUE;
}

int CVuzaZoduApp::ExitInstance() {
  delete m_pMainWnd;
  m_pMainWnd = nullptr;
  return CWinApp::ExitInstance();
}
