// Native windows: an undecorated pop-up for each top-level of the core and a child window inside
// its parent's native window for each child; showing, moving, titles, icons, focus.
#include "win32/backend/native_window.h"
#include "win32/backend/win32_backend_impl.h"

#include <algorithm>

#include "win32/backend/icons.h"
#include "win32/backend/window_class.h"

namespace platform::win32 {
namespace {

::DWORD NativeStyle(const NativeWindowInfo& info, bool child) {
  // A child keeps WS_CLIPCHILDREN only when the core's style asks for it, and WS_CLIPSIBLINGS
  // stops it from drawing over its siblings.
  if (child) {
    return WS_CHILD | WS_CLIPSIBLINGS | (info.style & WS_CLIPCHILDREN);
  }
  // Our windows draw their own frames. An unowned window can be minimised from the task bar.
  ::DWORD style = WS_POPUP | WS_CLIPCHILDREN;
  // A window with an owner or with the tool-window style gets neither bit, so it stays a bare
  // pop-up.
  if (!info.owner && !(info.exStyle & WS_EX_TOOLWINDOW)) style |= WS_MINIMIZEBOX | WS_SYSMENU;
  return style;
}

}  // namespace

// The record goes into windows_ before CreateWindowExW runs, so the window procedure can already
// find it during creation. Nothing happens for a null or already known handle, or when the backend
// is not ok.
void Win32Backend::CreateWindow(const NativeWindowInfo& info) {
  if (!info.hwnd || Find(info.hwnd) || !ok()) return;
  NativeWindow* parent = (info.style & WS_CHILD) ? Find(info.parent) : nullptr;
  // A child needs a known parent that already has a native window; otherwise it is dropped without
  // leaving a record.
  if ((info.style & WS_CHILD) && (!parent || !parent->native)) return;
  // Only top-levels look up an owner, and an unknown owner leaves the window unowned.
  NativeWindow* owner = parent ? nullptr : Find(info.owner);
  auto w = std::make_unique<NativeWindow>();
  w->hwnd = info.hwnd;
  w->parent = parent ? info.parent : nullptr;
  w->rect = info.rect;
  NativeWindow* raw = w.get();
  windows_[info.hwnd] = std::move(w);
  // Children take no extended style, and a top-level keeps only WS_EX_TOOLWINDOW; Present adds
  // WS_EX_LAYERED later when needed.
  const ::DWORD exStyle = parent ? 0 : (info.exStyle & WS_EX_TOOLWINDOW);
  // A child lives inside its parent's native window, while a top-level's owner becomes its owner
  // in the system.
  const ::HWND container = parent ? parent->native : owner ? owner->native : nullptr;
  // The window procedure knows the window from its first message on (the handle rides along).
  raw->native = ::CreateWindowExW(exStyle, WindowClassName(), info.title.c_str(), NativeStyle(info, parent != nullptr),
                                  info.rect.left, info.rect.top, std::max<LONG>(info.rect.Width(), 0),
                                  std::max<LONG>(info.rect.Height(), 0), container, nullptr,
                                  ::GetModuleHandleW(nullptr), info.hwnd);
  // byNative_ has no entry yet on failure, so erasing the record undoes everything.
  if (!raw->native) {
    windows_.erase(info.hwnd);
    return;
  }
  // This reverse map is what FindNative and Win32CoreWindow read.
  byNative_[raw->native] = info.hwnd;
}

void Win32Backend::DestroyWindow(HWND hwnd) {
  NativeWindow* w = Find(hwnd);
  if (!w) return;
  // Children first: the system would take their native windows down with the parent's anyway.
  std::vector<HWND> children;
  // Handles are collected first because each recursive destroy erases from windows_ while it is
  // being iterated.
  for (const auto& [h, other] : windows_) {
    if (other->parent == hwnd) children.push_back(h);
  }
  for (HWND child : children) DestroyWindow(child);
  // The window is looked up again in case destroying the children already removed it.
  if ((w = Find(hwnd)) == nullptr) return;
  const ::HWND native = w->native;
  // The window is forgotten before the native destroy, so messages sent during ::DestroyWindow
  // find no record.
  ForgetWindow(hwnd);
  if (native) ::DestroyWindow(native);
}

// Drops all backend state tied to hwnd (lookups, a child or resize drag, tooltip, timers, tray
// icons, hot keys) without destroying the native window.
void Win32Backend::ForgetWindow(HWND hwnd) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  // The record is moved out before the erase, so w stays alive for the reads below.
  std::unique_ptr<NativeWindow> w = std::move(it->second);
  windows_.erase(it);
  if (w->native) byNative_.erase(w->native);
  if (childDrag_.hwnd == hwnd) childDrag_ = {};
  if (resizeHwnd_ == hwnd) EndDrags();
  if (auto tip = tooltips_.find(hwnd); tip != tooltips_.end()) {
    ::DestroyWindow(tip->second);
    tooltips_.erase(tip);
  }
  ForgetTimersOf(hwnd);
  ForgetTrayOf(hwnd);
  ForgetHotKeysOf(hwnd);
}

void Win32Backend::ShowWindow(HWND hwnd, int cmd) {
  NativeWindow* w = Find(hwnd);
  if (!w || !w->native) return;
  // Children only show or hide, and SW_SHOWNA does so without activating.
  if (w->parent) {
    w->shown = cmd != SW_HIDE;
    ::ShowWindow(w->native, cmd == SW_HIDE ? SW_HIDE : SW_SHOWNA);
    return;
  }
  // The state is noted first, so that the size messages the call sends are not reported back.
  int native = SW_SHOW;
  switch (cmd) {
    case SW_HIDE:
      w->shown = false;
      native = SW_HIDE;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      w->shown = true;
      w->minimized = true;
      native = cmd;
      break;
    case SW_MAXIMIZE:
      w->shown = true;
      w->minimized = false;
      w->maximized = true;
      native = SW_MAXIMIZE;
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      w->shown = true;
      // A restore clears minimised first. For example, a window both minimised and maximised comes
      // back still marked maximised, and only a second restore clears maximised. SW_RESTORE is
      // used only when the native window really is iconic or zoomed.
      if (w->minimized) w->minimized = false;
      else if (w->maximized) w->maximized = false;
      native = ::IsIconic(w->native) || ::IsZoomed(w->native) ? SW_RESTORE : SW_SHOWNORMAL;
      break;
    default:
      w->shown = true;
      native = SW_SHOW;
      break;
  }
  ::ShowWindow(w->native, native);
}

void Win32Backend::MoveWindow(HWND hwnd, const RECT& rect) {
  NativeWindow* w = Find(hwnd);
  if (!w || !w->native) return;
  // The rectangle is recorded even when it is not applied below.
  w->rect = rect;
  if (!w->parent && (w->maximized || w->minimized)) return;  // the system owns the geometry then
  // programMove_ is true only while SetWindowPos runs, so the messages it sends can be told apart
  // from the user's moves. Negative sizes are clamped to zero.
  programMove_ = true;
  ::SetWindowPos(w->native, nullptr, rect.left, rect.top, std::max<LONG>(rect.Width(), 0),
                 std::max<LONG>(rect.Height(), 0), SWP_NOZORDER | SWP_NOACTIVATE);
  programMove_ = false;
}

void Win32Backend::SetMinTrackSize(HWND hwnd, SIZE minimum) {
  NativeWindow* w = Find(hwnd);
  // Only top-levels keep a minimum tracking size.
  if (w && !w->parent) w->minTrack = minimum;
}

void Win32Backend::SetTitle(HWND hwnd, const std::wstring& title) {
  NativeWindow* w = Find(hwnd);
  if (w && w->native && !w->parent) ::SetWindowTextW(w->native, title.c_str());
}

void Win32Backend::SetIcon(HWND hwnd, int iconResource) {
  NativeWindow* w = Find(hwnd);
  if (!w || !w->native || w->parent) return;
  // Both icons are taken at the system's width for their size, and each is set only when the
  // resource yields it.
  const int big = ::GetSystemMetrics(SM_CXICON), small = ::GetSystemMetrics(SM_CXSMICON);
  if (::HICON icon = IconFromResource(iconResource, big)) {
    ::SendMessageW(w->native, WM_SETICON, ICON_BIG, reinterpret_cast<::LPARAM>(icon));
  }
  if (::HICON icon = IconFromResource(iconResource, small)) {
    ::SendMessageW(w->native, WM_SETICON, ICON_SMALL, reinterpret_cast<::LPARAM>(icon));
  }
}

void Win32Backend::SetForeground(HWND hwnd) {
  NativeWindow* w = Find(hwnd);
  if (!w || !w->native) return;
  // A child's request goes to its root top-level, and a hidden root is not brought forward.
  const ::HWND top = ::GetAncestor(w->native, GA_ROOT);
  if (::IsWindowVisible(top)) ::SetForegroundWindow(top);
}

void Win32Backend::SetFocus(HWND hwnd) {
  NativeWindow* w = Find(hwnd);
  if (!w || !w->native) return;
  // The focus goes to the first window inside a child that is not ours (a browser control).
  ::HWND target = w->native;
  if (w->parent) {
    // The loop walks the direct native children in z order. The first one without a record of ours
    // takes the focus; if there is none, the child window itself does.
    for (::HWND inner = ::GetWindow(w->native, GW_CHILD); inner; inner = ::GetWindow(inner, GW_HWNDNEXT)) {
      if (!FindNative(inner)) {
        target = inner;
        break;
      }
    }
  }
  ::SetFocus(target);
}

void Win32Backend::SetEnabled(HWND hwnd, bool enabled) {
  if (NativeWindow* w = Find(hwnd); w && w->native) ::EnableWindow(w->native, enabled ? TRUE : FALSE);
}

}  // namespace platform::win32

void* Win32NativeWindow(platform::HWND hwnd) {
  platform::win32::Win32Backend* b = platform::win32::Win32Backend::Instance();
  // Null when no backend instance exists.
  platform::win32::NativeWindow* w = b ? b->Find(hwnd) : nullptr;
  return w ? static_cast<void*>(w->native) : nullptr;
}

platform::HWND Win32CoreWindow(void* nativeHwnd) {
  platform::win32::Win32Backend* b = platform::win32::Win32Backend::Instance();
  // This looks up the reverse map, so only native windows created by CreateWindow match.
  platform::win32::NativeWindow* w = b ? b->FindNative(static_cast<::HWND>(nativeHwnd)) : nullptr;
  return w ? w->hwnd : nullptr;
}
