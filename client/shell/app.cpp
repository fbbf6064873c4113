/*
 * Picks the start mode from the trimmed command line, builds the launcher with it, and shows it
 * unless the mode is Hidden. A launcher whose window could not be made sets a flag, and
 * ExitInstance turns that flag into exit status 1.
 */
#include "app.h"

#include <cstdio>

#include "main_wnd.h"
#include "platform/text.h"
#include "start_mode.h"

using namespace platform;

BOOL CVuzaZoduApp::InitInstance() {
  m_strCmdLine = TrimLeft(TrimRight(m_lpCmdLine));
  StartMode mode = StartModeFromCommandLine(m_strCmdLine);
  auto* launcher = new CMainWnd(mode);
  m_pMainWnd = launcher;
  // The launcher's constructor creates its window, so only the handle shows whether that worked.
  if (!IsWindow(launcher->GetSafeHwnd())) {
    m_bLauncherFailed = true;
    std::fprintf(stderr, "Zorvikdkmr: cannot create the launcher window: %s\n", launcher->CreationFailure().c_str());
    return FALSE;
  }
  launcher->ShowWindow(mode == StartMode::Hidden ? SW_HIDE : SW_SHOW);
  launcher->UpdateWindow();
  return TRUE;
}

int CVuzaZoduApp::ExitInstance() {
  delete m_pMainWnd;
  m_pMainWnd = nullptr;
  int code = CWinApp::ExitInstance();
  // The failure flag overrides whatever status the base returns.
  return m_bLauncherFailed ? 1 : code;
}
