// The Windows backend's life cycle and its loop: the hidden message window, wake-ups from any
// thread, the loop and nested loops, timers.
#include "win32/backend/win32_backend_impl.h"
#include "win32/backend/window_class.h"
#ifdef DKMR_WIN32_BROWSER
#include "win32/browser/browser_keys.h"
#endif

#include <algorithm>

namespace platform::win32 {
namespace {

Win32Backend* g_instance = nullptr;

}  // namespace

Picture::~Picture() {
  if (dc) {
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
  }
  if (bitmap) ::DeleteObject(bitmap);
}

Win32Backend::Win32Backend() {
  g_instance = this;
  if (!RegisterWindowClasses()) return;
  // A hidden top-level, never shown: wake-ups, timers, hot keys and the tray icon's clicks come
  // to it, so they outlive any window of the core.
  messageWindow_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, MessageClassName(), L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                     nullptr, ::GetModuleHandleW(nullptr), nullptr);
  taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
}

Win32Backend::~Win32Backend() {
  for (auto& [owner, tip] : tooltips_) ::DestroyWindow(tip);
  tooltips_.clear();
  for (auto& [nativeId, key] : timers_) ::KillTimer(messageWindow_, nativeId);
  timers_.clear();
  for (const HotKey& h : hotKeys_) ::UnregisterHotKey(messageWindow_, h.nativeId);
  hotKeys_.clear();
  for (auto& entry : tray_) RemoveTray(*entry);
  tray_.clear();
  while (!windows_.empty()) DestroyWindow(windows_.begin()->first);
  if (messageWindow_) ::DestroyWindow(messageWindow_);
  if (g_instance == this) g_instance = nullptr;
}

Win32Backend* Win32Backend::Instance() { return g_instance; }

NativeWindow* Win32Backend::Find(HWND hwnd) {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second.get();
}

NativeWindow* Win32Backend::FindNative(::HWND native) {
  auto it = byNative_.find(native);
  return it == byNative_.end() ? nullptr : Find(it->second);
}

HWND Win32Backend::OwnerOf(::HWND native) {
  for (::HWND h = native; h; h = ::GetAncestor(h, GA_PARENT)) {
    if (NativeWindow* w = FindNative(h)) return w->hwnd;
  }
  return nullptr;
}

void Win32Backend::Wakeup() {
  // Any thread. One wake-up message at a time is enough: it drains the whole queue. Never
  // dispatch here directly: a post from the UI thread must not run handlers inside PostMessage.
  if (wakeupPending_.exchange(true)) return;
  if (!messageWindow_ || !::PostMessageW(messageWindow_, kWakeMessage, 0, 0)) wakeupPending_.store(false);
}

bool Win32Backend::PumpOne() {
  ::MSG m{};
  const ::BOOL got = ::GetMessageW(&m, nullptr, 0, 0);
  if (got == 0) {
    quit_ = true;
    quitCode_ = static_cast<int>(m.wParam);
    return false;
  }
  if (got == -1) {
    quit_ = true;
    return false;
  }
  const KeyFate fate = PreTranslate(m);
  if (fate == KeyFate::Kept) return true;
#ifdef DKMR_WIN32_BROWSER
  // Keys a window handed on go to the control's accelerators, the page's own handling (Tab, Enter,
  // the clipboard keys) among them; keys it passed by reach the control's window only as keys.
  if (fate == KeyFate::HandedOn && TranslateBrowserKey(&m)) return true;
#endif
  ::TranslateMessage(&m);
  ::DispatchMessageW(&m);
  return true;
}

int Win32Backend::RunLoop() {
  if (!quit_) {
    while (PumpOne()) {
    }
  }
  quit_ = false;
  return quitCode_;
}

void Win32Backend::QuitLoop(int code) {
  quitCode_ = code;
  quit_ = true;
  // Also ends a modal loop of the system's (a message box, a menu) the quit was asked from.
  ::PostQuitMessage(code);
}

void Win32Backend::RunNestedLoop(const std::function<bool()>& done) {
  while (!quit_ && !done()) {
    if (!PumpOne()) {
      // The quit belongs to the outer loop too.
      ::PostQuitMessage(quitCode_);
      break;
    }
  }
}

void Win32Backend::StartTimer(HWND hwnd, UINT_PTR id, UINT ms) {
  if (!messageWindow_) return;
  UINT_PTR nativeId = 0;
  for (const auto& [n, key] : timers_) {
    if (key.first == hwnd && key.second == id) nativeId = n;
  }
  if (!nativeId) nativeId = nextTimer_++;
  // The platform never fires a timer more often than every 10 ms.
  if (!::SetTimer(messageWindow_, nativeId, std::max<UINT>(ms, 10), nullptr)) return;
  timers_[nativeId] = {hwnd, id};
}

void Win32Backend::StopTimer(HWND hwnd, UINT_PTR id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.first == hwnd && it->second.second == id) {
      ::KillTimer(messageWindow_, it->first);
      timers_.erase(it);
      return;
    }
  }
}

void Win32Backend::ForgetTimersOf(HWND hwnd) {
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->second.first == hwnd) {
      ::KillTimer(messageWindow_, it->first);
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

::LRESULT Win32Backend::OnHiddenMessage(::HWND h, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
  switch (msg) {
    case kWakeMessage:
      wakeupPending_.store(false);
      DispatchPending();
      return 0;
    case WM_TIMER: {
      auto it = timers_.find(static_cast<UINT_PTR>(wParam));
      if (it == timers_.end()) {
        ::KillTimer(h, wParam);  // stopped while its message waited
        return 0;
      }
      const auto [hwnd, id] = it->second;
      FireTimer(hwnd, id);
      DispatchPending();
      return 0;
    }
    case WM_HOTKEY:
      for (const HotKey& k : hotKeys_) {
        if (k.nativeId == static_cast<int>(wParam)) {
          // The hot key's modifiers and key, as the system gives them.
          platform::PostMessage(k.hwnd, WM_HOTKEY, static_cast<WPARAM>(k.id), static_cast<LPARAM>(lParam));
          break;
        }
      }
      return 0;
    case kTrayMessage:
      for (const auto& entry : tray_) {
        if (entry->nativeId == static_cast<UINT>(wParam) && entry->callback) {
          platform::PostMessage(entry->hwnd, entry->callback, entry->id, static_cast<LPARAM>(LOWORD(lParam)));
          break;
        }
      }
      return 0;
    default:
      if (taskbarCreated_ && msg == taskbarCreated_) {
        AddTrayAgain();
        return 0;
      }
      return ::DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace platform::win32
