#pragma once
#include "platform/app.h"

class CMainWnd;

// The client's application object: picks the start mode from the command line and creates the
// launcher as the main window.
class CVuzaZoduApp : public platform::CWinApp {
 public:
  platform::BOOL InitInstance() override;
  std::wstring m_strCmdLine;  // the command line, trimmed at both ends
};
