#pragma once
// The application object and the UI thread's message loop.
#include <string>

#include "platform/window.h"

namespace platform {

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }

  CWnd* m_pMainWnd = nullptr;
  std::wstring m_lpCmdLine;    // the command line after the program name
  std::wstring m_pszAppName;   // the executable's base name without extension

  static CWinApp* Current();
};

// Runs the application: InitInstance, then the message loop until the main window is destroyed
// (or PostQuitMessage). argv[1..] are joined with spaces into m_lpCmdLine.
int RunApplication(CWinApp& app, int argc, char** argv);

// Runs the message loop until PostQuitMessage; returns its code.
int RunMessageLoop();

// Message box; the answer is IDOK, IDCANCEL... The caption of AfxMessageBox is the application's
// name.
int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);
int AfxMessageBox(const std::wstring& text, UINT type = MB_OK);

// Full path of the running program, and its folder with a trailing separator.
std::wstring GetModuleFileName();
std::wstring GetProgramFolder();

}  // namespace platform
