/*
 * Wraps modules loaded at run time, one per path. At hands out a ServiceModule that is never
 * freed, Load fills a handle map shared across paths, and each call looks up its export by name
 * every time, then casts it to the expected signature. One mutex guards both maps, and it is not
 * held while module code runs.
 */
#include "service_module.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/text.h"

namespace game_service {
namespace {

using InitFn = unsigned char (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                 const char*, const char*, const char*, const char*);
using OnGetLokFn = void (*)(ServiceCallback);
using SetAccFn = unsigned char (*)(const char*, const char*, const char*, const char*);
using SetLnkFn = const char* (*)(const char*, const char*, const char*, const char*, const char*);

// Loaded modules by path; they stay loaded until the process ends.
std::mutex g_mutex;
std::map<std::wstring, platform::HMODULE>& Handles() {
  // Never freed, so no static destructor releases the module handles.
  static auto* handles = new std::map<std::wstring, platform::HMODULE>;
  return *handles;
}

const std::string& Prefix() {
  static const std::string prefix = platform::WideToAnsi(kServicePrefix);
  return prefix;
}

}  // namespace

ServiceModule& ServiceModule::At(const std::wstring& path) {
  static auto* modules = new std::map<std::wstring, std::unique_ptr<ServiceModule>>;
  std::lock_guard lock(g_mutex);
  // operator[] makes an empty slot on first use for a path. References into a std::map stay valid
  // as it grows, so the returned reference lasts.
  auto& slot = (*modules)[path];
  if (!slot) slot.reset(new ServiceModule(path));
  return *slot;
}

bool ServiceModule::Load() {
  std::lock_guard lock(g_mutex);
  platform::HMODULE& handle = Handles()[path_];
  // A null handle left by a failed load is loaded again on the next call.
  if (!handle) handle = platform::LoadLibraryW(path_);
  return handle != nullptr;
}

platform::FARPROC ServiceModule::Find(const char* name) {
  platform::HMODULE handle;
  {
    std::lock_guard lock(g_mutex);
    // Without an earlier Load this inserts a null handle. Init loads first; OnGetLok, SetAcc and
    // SetLnk depend on a Load made before them.
    handle = Handles()[path_];
  }
  return platform::GetProcAddress(handle, name);
}

bool ServiceModule::Init(const std::string& host, const ServiceFields& f) {
  if (!Load()) return false;
  auto init = reinterpret_cast<InitFn>(Find("init"));
  if (!init) return false;
  // The fields go out in the order 1, 4, 2, 5, 3, 6; field 0 is not used here. The fixed values
  // fill the remaining parameters of the ten.
  const unsigned char answer = init(host.c_str(), kServiceAccount, kServiceChannel, f[1].c_str(), f[4].c_str(),
                                    f[2].c_str(), f[5].c_str(), f[3].c_str(), f[6].c_str(), kServiceKind);
  return answer != 0;
}

bool ServiceModule::OnGetLok(ServiceCallback callback) {
  auto ongetlok = reinterpret_cast<OnGetLokFn>(Find("ongetlok"));
  if (!ongetlok) return false;
  ongetlok(callback);
  return true;
}

std::optional<bool> ServiceModule::SetAcc(const ServiceFields& f) {
  auto setacc = reinterpret_cast<SetAccFn>(Find("setacc"));
  if (!setacc) return std::nullopt;
  return setacc(kServiceAccount, kServiceChannel, Prefix().c_str(), f[1].c_str()) != 0;
}

std::optional<std::wstring> ServiceModule::SetLnk(const ServiceFields& f) {
  auto setlnk = reinterpret_cast<SetLnkFn>(Find("setlnk"));
  if (!setlnk) return std::nullopt;
  const char* page = setlnk(kServiceAccount, kServiceChannel, f[0].c_str(), Prefix().c_str(), f[1].c_str());
  // The UTF-8 text is converted at once. A null pointer gives an empty page, which still differs
  // from nullopt (function missing).
  return page ? platform::Utf8ToWide(page) : std::wstring();
}

ServiceFields ToServiceFields(const std::array<std::wstring, 7>& fields) {
  ServiceFields out;
  // Each wide field becomes code-page 936 bytes, index for index.
  for (std::size_t i = 0; i < fields.size(); ++i) out[i] = platform::WideToAnsi(fields[i]);
  return out;
}

}  // namespace game_service
