#pragma once
// A fresh folder below the user's temporary folder for one test, removed with everything in it
// afterwards.
#include <filesystem>
#include <string>

#include "platform/text.h"
#include "win32/win32_sdk.h"

class ScratchFolder {
 public:
  ScratchFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, temp);
    static int counter = 0;
    path_ = std::filesystem::path(temp) /
            (L"dkmr-svc-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    // Read-only files would stop the removal.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A path below the folder in the system's own spelling.
  std::wstring operator/(const std::wstring& name) const { return (path_ / name).wstring(); }

 private:
  std::filesystem::path path_;
};

// The bytes of a file, or "<missing>".
inline std::string FileBytes(const std::wstring& path) {
  ::HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string out;
  char buf[4096];
  ::DWORD n = 0;
  while (::ReadFile(h, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
  ::CloseHandle(h);
  return out;
}

inline bool PutFile(const std::wstring& path, const std::string& bytes) {
  ::HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::DWORD n = 0;
  const bool ok = ::WriteFile(h, bytes.data(), static_cast<::DWORD>(bytes.size()), &n, nullptr) && n == bytes.size();
  ::CloseHandle(h);
  return ok;
}
