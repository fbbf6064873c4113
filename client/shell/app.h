#pragma once
#include "platform/app.h"

class CMainWnd;

// The client's application object: picks the start mode from the command line and creates the
// launcher as the main window.
class CVuzaZoduApp : public platform::CWinApp {
 public:
  // False when the launcher cannot be created: the reason goes to standard error in one line.
  platform::BOOL InitInstance() override;
  // The launcher object outlives its window until the loop has ended; it goes with the program.
  // The program's exit status: 0, or 1 when the launcher could not be created.
  int ExitInstance() override;
  std::wstring m_strCmdLine;  // the command line, trimmed at both ends

 private:
  bool m_bLauncherFailed = false;
};
