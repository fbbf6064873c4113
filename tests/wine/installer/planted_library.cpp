// A library planted beside a program under the name of a system library: when loaded, its code
// runs in the program. It leaves "<its file name>.loaded" beside itself and ends the program (the
// program could not have used it: it exports nothing).
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    wchar_t path[MAX_PATH + 16] = {};
    const DWORD n = ::GetModuleFileNameW(self, path, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
      ::lstrcatW(path, L".loaded");
      HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
    ::TerminateProcess(::GetCurrentProcess(), 86);
  }
  return TRUE;
}
