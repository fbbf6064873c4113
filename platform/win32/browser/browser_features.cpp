// The WebBrowser control's features for this program, under the user's Internet settings.
#include "platform/registry.h"
#include "win32/win32_sdk.h"

#include "win32/browser/browser_features.h"
#include "win32/services/module_path.h"

namespace platform::win32 {

// Keeps what follows the last backslash or slash, so "C:\dir\game.exe" gives "game.exe"; a path
// with neither comes back whole, and a path ending in a separator gives an empty name.
std::wstring ProgramFileName(std::wstring_view path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

bool SetBrowserFeaturesForThisProgram() {
  const std::wstring name = ProgramFileName(ModuleFileName(nullptr));
  // Without a name there is nothing to key the values under, so nothing is written.
  if (name.empty()) return false;
  bool ok = true;
  // A key that cannot be opened or a value that cannot be set makes the result false, but the
  // remaining features are still tried.
  for (const BrowserFeature& feature : kBrowserFeatures) {
    const std::wstring key = std::wstring(kFeatureControlKey) + L"\\" + feature.key;
    platform::HKEY hkey = nullptr;
    if (platform::RegCreateKeyEx(platform::HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &hkey, nullptr) !=
        ERROR_SUCCESS) {
      ok = false;
      continue;
    }
    // Copied into a DWORD so that the four bytes written match REG_DWORD.
    const platform::DWORD value = feature.value;
    if (platform::RegSetValueEx(hkey, name, 0, REG_DWORD, reinterpret_cast<const platform::BYTE*>(&value),
                                sizeof(value)) != ERROR_SUCCESS) {
      ok = false;
    }
    platform::RegCloseKey(hkey);
  }
  return ok;
}

}  // namespace platform::win32
