// The application object, the message loop, message boxes and the program's own path.
#include "platform/app.h"

#include "platform/backend.h"
#include "platform/text.h"
#include "window_internal.h"
#include "window_record.h"

namespace platform {
namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() {
  g_app = this;
  std::wstring path = GetModuleFileName();
  std::size_t slash = path.find_last_of(L"/\\");
  std::wstring base = slash == std::wstring::npos ? path : path.substr(slash + 1);
  std::size_t dot = base.find_last_of(L'.');
  m_pszAppName = dot == std::wstring::npos || dot == 0 ? base : base.substr(0, dot);
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

CWinApp* CWinApp::Current() { return g_app; }

int RunMessageLoop() {
  int code = 0;
  if (!HasBackend()) return 0;
  DispatchPending();
  if (!QuitRequested(&code)) code = GetBackend().RunLoop();
  QuitRequested(&code);
  ResetQuit();
  return code;
}

int RunApplication(CWinApp& app, int argc, char** argv) {
  std::wstring cmd;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) cmd += L' ';
    cmd += Utf8ToWide(argv[i]);
  }
  app.m_lpCmdLine = cmd;
  if (!app.InitInstance() || !app.m_pMainWnd || !IsWindow(app.m_pMainWnd->GetSafeHwnd())) {
    return app.ExitInstance();
  }
  RunMessageLoop();
  return app.ExitInstance();
}

// A box blocks its owner only, as on Windows: the owner's top-level window takes no input until
// the box is answered, and a box without an owner leaves every window usable (the program goes on
// under the box's loop). The owner may be gone when the box returns.
int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  if (!HasBackend()) return IDCANCEL;
  WindowRecord* top = FindRecord(owner);
  while (top && top->parent && FindRecord(top->parent)) top = FindRecord(top->parent);
  const HWND blocked = top && top->enabled ? top->hwnd : nullptr;
  const auto enable = [blocked](BOOL on) {
    if (CWnd* w = CWnd::FromHandle(blocked)) w->EnableWindow(on);
  };
  if (blocked) enable(FALSE);
  const int answer = GetBackend().MessageBox(owner, text, caption, type);
  if (blocked) enable(TRUE);
  return answer;
}

int AfxMessageBox(const std::wstring& text, UINT type) {
  std::wstring caption = g_app ? g_app->m_pszAppName : std::wstring();
  return MessageBox(nullptr, text, caption, type);
}

std::wstring GetProgramFolder() {
  std::wstring path = GetModuleFileName();
  std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace platform
