#pragma once
// The operator's customer-service module, loaded at run time, and the four calls the client makes
// into it with their fixed values. One module per file path for the whole process: loaded on
// first use, kept until the process ends (a failed load is tried again next time).
#include <array>
#include <optional>
#include <string>

#include "platform/module.h"

namespace game_service {

// The request's seven fields as the module takes them: code-page 936 bytes.
using ServiceFields = std::array<std::string, 7>;

// Fixed values handed to the module.
inline constexpr const char* kServiceAccount = "70722519";
inline constexpr const char* kServiceChannel = "VIPkefu";
inline constexpr const wchar_t* kServicePrefix = L"咨询-";  // handed over as its code-page 936 bytes
inline constexpr const char* kServiceKind = "cs";
inline constexpr const char* kModuleFileName = "svcchat.dll";

// What the module calls back with news for the player (UTF-8 text, any thread).
using ServiceCallback = int (*)(const char* text);

class ServiceModule {
 public:
  // The module at `path` (process-wide, never destroyed).
  static ServiceModule& At(const std::wstring& path);

  // Loads the module unless it is loaded; false when it cannot be loaded. Any thread.
  bool Load();
  // "init": false when the module or the function is missing, else the low byte of its answer.
  bool Init(const std::string& host, const ServiceFields& fields);
  // "ongetlok": false (and no call) when the function is missing.
  bool OnGetLok(ServiceCallback callback);
  // "setacc": nullopt when the function is missing, else whether the chat may be opened.
  std::optional<bool> SetAcc(const ServiceFields& fields);
  // "setlnk": nullopt when the function is missing, else the chat page (empty when none came).
  std::optional<std::wstring> SetLnk(const ServiceFields& fields);

 private:
  explicit ServiceModule(std::wstring path) : path_(std::move(path)) {}
  platform::FARPROC Find(const char* name);

  const std::wstring path_;
};

// The request's fields (wide) in code-page 936, each zero-terminated when handed over.
ServiceFields ToServiceFields(const std::array<std::wstring, 7>& fields);

}  // namespace game_service
