#pragma once
#include "platform/app.h"

class CMainWnd;

// The client's application object: picks the start mode from the command line and creates the
// launcher as the main window.
class CVuzaZoduApp : public platform::CWinApp {
 public:
  platform::BOOL InitInstance() override;
  // The launcher object outlives its window until the loop has ended; it goes with the program.
  int ExitInstance() override;
  std::wstring m_strCmdLine;  // the command line, trimmed at both ends
};
