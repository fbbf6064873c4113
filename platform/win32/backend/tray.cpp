// The notification-area icon. The system's icon belongs to the hidden window; its clicks come
// back as the icon's callback message posted to the core window with wParam = the icon's id and
// lParam = the mouse message.
#include <algorithm>
#include <cwchar>

#include "win32/backend/win32_backend_impl.h"
#include "win32/backend/icons.h"

#include <shellapi.h>

namespace platform::win32 {
namespace {

::NOTIFYICONDATAW NativeData(::HWND owner, const TrayEntry& entry) {
  ::NOTIFYICONDATAW n{};
  n.cbSize = sizeof n;
  n.hWnd = owner;
  n.uID = entry.nativeId;
  return n;
}

// Fills what `data` sets; false when nothing is left to set.
void Apply(TrayEntry& entry, const NOTIFYICONDATA& data, ::NOTIFYICONDATAW& n) {
  n.uCallbackMessage = kTrayMessage;
  n.uFlags |= NIF_MESSAGE;
  if (data.uFlags & NIF_MESSAGE) entry.callback = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) {
    entry.icon = IconFromResource(data.hIcon, ::GetSystemMetrics(SM_CXSMICON));
    if (!entry.icon) entry.icon = ::LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
    n.hIcon = entry.icon;
    n.uFlags |= NIF_ICON;
  }
  if (data.uFlags & NIF_TIP) {
    // The tip is cut to what the system holds, never written past its end.
    const std::size_t room = sizeof n.szTip / sizeof n.szTip[0] - 1;
    const std::size_t count = std::min(data.szTip.size(), room);
    std::wmemcpy(n.szTip, data.szTip.data(), count);
    n.szTip[count] = L'\0';
    n.uFlags |= NIF_TIP;
    entry.tip.assign(n.szTip, count);
  }
}

}  // namespace

bool Win32Backend::TrayIcon(DWORD message, const NOTIFYICONDATA& data) {
  if (!messageWindow_) return false;
  auto it = std::find_if(tray_.begin(), tray_.end(),
                         [&](const auto& e) { return e->hwnd == data.hWnd && e->id == data.uID; });
  switch (message) {
    case NIM_ADD: {
      if (it != tray_.end()) return false;
      auto entry = std::make_unique<TrayEntry>();
      entry->hwnd = data.hWnd;
      entry->id = data.uID;
      entry->nativeId = nextTray_++;
      ::NOTIFYICONDATAW n = NativeData(messageWindow_, *entry);
      Apply(*entry, data, n);
      if (!::Shell_NotifyIconW(NIM_ADD, &n)) return false;
      tray_.push_back(std::move(entry));
      return true;
    }
    case NIM_MODIFY: {
      if (it == tray_.end()) return false;
      ::NOTIFYICONDATAW n = NativeData(messageWindow_, **it);
      Apply(**it, data, n);
      return ::Shell_NotifyIconW(NIM_MODIFY, &n) != FALSE;
    }
    case NIM_DELETE:
      if (it == tray_.end()) return false;
      RemoveTray(**it);
      tray_.erase(it);
      return true;
    default:
      return false;
  }
}

void Win32Backend::AddTrayAgain() {
  for (const auto& entry : tray_) {
    ::NOTIFYICONDATAW n = NativeData(messageWindow_, *entry);
    n.uFlags = NIF_MESSAGE;
    n.uCallbackMessage = kTrayMessage;
    if (entry->icon) {
      n.hIcon = entry->icon;
      n.uFlags |= NIF_ICON;
    }
    const std::size_t count = std::min(entry->tip.size(), sizeof n.szTip / sizeof n.szTip[0] - 1);
    std::wmemcpy(n.szTip, entry->tip.data(), count);
    n.szTip[count] = L'\0';
    n.uFlags |= NIF_TIP;
    ::Shell_NotifyIconW(NIM_ADD, &n);
  }
}

void Win32Backend::RemoveTray(TrayEntry& entry) {
  ::NOTIFYICONDATAW n = NativeData(messageWindow_, entry);
  ::Shell_NotifyIconW(NIM_DELETE, &n);
}

void Win32Backend::ForgetTrayOf(HWND hwnd) {
  for (auto it = tray_.begin(); it != tray_.end();) {
    if ((*it)->hwnd == hwnd) {
      RemoveTray(**it);
      it = tray_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::win32
