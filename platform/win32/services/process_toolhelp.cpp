// Processes through the system's process snapshot, and programs started with CreateProcessW.
#include <algorithm>

#include "platform/app.h"
#include "platform/process.h"
#include "win32/win32_sdk.h"
#include <psapi.h>
#include <tlhelp32.h>
#undef EnumProcesses  // the process status library's name is ours too

#include "native_path.h"

namespace platform {
namespace {

const wchar_t kUnknown[] = L"<unknown>";

// The full path of a process's main program, or empty when it cannot be inspected.
std::wstring ProcessImagePath(DWORD pid) {
  ::HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!h) return {};
  std::wstring buf(32768, L'\0');
  ::DWORD size = static_cast<::DWORD>(buf.size());
  const bool ok = ::QueryFullProcessImageNameW(h, 0, buf.data(), &size);
  ::CloseHandle(h);
  if (!ok) return {};
  buf.resize(size);
  return buf;
}

// One argument quoted so that the program's start-up code splits it back as it was.
std::wstring QuoteArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

}  // namespace

std::vector<ProcessEntry> EnumProcesses() {
  std::vector<ProcessEntry> out;
  ::HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return out;
  ::PROCESSENTRY32W e{};
  e.dwSize = sizeof e;
  for (bool more = ::Process32FirstW(snap, &e); more; more = ::Process32NextW(snap, &e)) {
    ProcessEntry p;
    p.pid = static_cast<int>(e.th32ProcessID);
    p.path = ProcessImagePath(e.th32ProcessID);
    if (p.path.empty()) {
      // The snapshot still names the program's file when its process cannot be opened.
      p.baseName = e.szExeFile[0] ? std::wstring(e.szExeFile) : std::wstring(kUnknown);
      p.path = kUnknown;
    } else {
      const std::size_t sep = p.path.find_last_of(L"\\/");
      p.baseName = sep == std::wstring::npos ? p.path : p.path.substr(sep + 1);
    }
    out.push_back(std::move(p));
  }
  ::CloseHandle(snap);
  std::sort(out.begin(), out.end(), [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
  return out;
}

bool TrimOwnWorkingSet() {
  // Pages in use stay: the system only takes them out of the working set and pages them back in
  // when they are touched.
  return ::SetProcessWorkingSetSize(::GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1)) != 0;
}

bool TrimProcessMemory() {
  ::HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(snap);
  TrimOwnWorkingSet();
  return true;
}

std::wstring GetCurrentProgramPath() { return GetModuleFileName(); }

bool StartDetachedProcess(const std::wstring& path, const std::wstring& args, const std::wstring& workDir) {
  if (path.empty()) return false;
  const std::wstring program = win32::NativePath(path);
  std::wstring commandLine = QuoteArgument(program);
  for (const std::wstring& a : SplitCommandLine(args)) commandLine += L" " + QuoteArgument(a);
  const std::wstring dir = win32::NativePath(workDir);
  ::STARTUPINFOW si{};
  si.cb = sizeof si;
  ::PROCESS_INFORMATION pi{};
  // No handles are inherited; the program gets no console of ours and is never waited for.
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS | CREATE_UNICODE_ENVIRONMENT, nullptr,
                        dir.empty() ? nullptr : dir.c_str(), &si, &pi)) {
    return false;
  }
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return true;
}

}  // namespace platform
