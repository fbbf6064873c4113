// Creating the Windows backend, and the program's wide command line.
#include "platform/win32_backend.h"

#include "platform/desktop_backend.h"

#include "platform/text.h"
#include "win32/backend/win32_backend_impl.h"

#include <shellapi.h>

#ifdef DKMR_WIN32_BROWSER
// The browser engine of the Windows layer, when the program is built with it.
void InstallWin32BrowserBackend();
#endif

namespace platform {

std::unique_ptr<Backend> CreateWin32Backend() {
  auto backend = std::make_unique<win32::Win32Backend>();
  if (!backend->ok()) return nullptr;
#ifdef DKMR_WIN32_BROWSER
  InstallWin32BrowserBackend();
#endif
  return backend;
}

std::unique_ptr<Backend> CreateDesktopBackend(int*, char***) { return CreateWin32Backend(); }

void UseSystemArguments(int* argc, char*** argv) {
  static Win32CommandLine commandLine;
  *argc = commandLine.argc;
  *argv = commandLine.argv.data();
}

Win32CommandLine::Win32CommandLine() {
  int count = 0;
  if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) args.push_back(WideToUtf8(wide[i]));
    ::LocalFree(wide);
  }
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  argc = static_cast<int>(args.size());
}

}  // namespace platform
