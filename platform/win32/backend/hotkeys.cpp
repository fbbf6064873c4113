// Global hot keys: RegisterHotKey on the hidden window. A combination that is taken (by this
// process or another) is refused by the system, which is the registration failure the programs
// expect.
#include <algorithm>

#include "win32/backend/win32_backend_impl.h"

namespace platform::win32 {

bool Win32Backend::GrabHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  if (!messageWindow_) return false;
  UngrabHotKey(hwnd, id);  // the same id again replaces the earlier combination, as on the system
  // Each (window, id) gets an id of its own on the hidden window (0x0000..0xBFFF for programs).
  const int nativeId = nextHotKey_;
  if (!::RegisterHotKey(messageWindow_, nativeId, modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN), vk)) {
    return false;
  }
  nextHotKey_ = nextHotKey_ >= 0xBFFF ? 1 : nextHotKey_ + 1;
  hotKeys_.push_back({hwnd, id, nativeId});
  return true;
}

void Win32Backend::UngrabHotKey(HWND hwnd, int id) {
  auto it = std::find_if(hotKeys_.begin(), hotKeys_.end(), [&](const HotKey& h) { return h.hwnd == hwnd && h.id == id; });
  if (it == hotKeys_.end()) return;
  ::UnregisterHotKey(messageWindow_, it->nativeId);
  hotKeys_.erase(it);
}

void Win32Backend::ForgetHotKeysOf(HWND hwnd) {
  for (auto it = hotKeys_.begin(); it != hotKeys_.end();) {
    if (it->hwnd == hwnd) {
      ::UnregisterHotKey(messageWindow_, it->nativeId);
      it = hotKeys_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::win32
