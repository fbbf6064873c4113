// Pop-up menus from our menu tree, at a screen point. As the system asks of menus opened from
// the tray, the owner comes forward first and the menu is followed by a harmless message; a
// chosen command is posted to the owner as WM_COMMAND.
#include "win32/backend/win32_backend_impl.h"

namespace platform::win32 {
namespace {

bool IsSeparator(const MenuItem& item) { return item.id == 0 && item.items.empty() && item.text.empty(); }

::HMENU BuildMenu(const MenuItem& menu) {
  ::HMENU shell = ::CreatePopupMenu();
  if (!shell) return nullptr;
  for (const MenuItem& item : menu.items) {
    if (IsSeparator(item)) {
      ::AppendMenuW(shell, MF_SEPARATOR, 0, nullptr);
    } else if (!item.items.empty()) {
      if (::HMENU sub = BuildMenu(item)) {
        ::AppendMenuW(shell, MF_STRING | MF_POPUP, reinterpret_cast<::UINT_PTR>(sub), item.text.c_str());
      }
    } else {
      ::AppendMenuW(shell, MF_STRING, item.id, item.text.c_str());
    }
  }
  return shell;
}

}  // namespace

void Win32Backend::PopupMenu(HWND owner, const MenuItem& menu, POINT screen) {
  if (menu.items.empty() || !messageWindow_) return;
  ::HMENU shell = BuildMenu(menu);
  if (!shell) return;
  NativeWindow* w = Find(owner);
  const ::HWND host = w && w->native ? ::GetAncestor(w->native, GA_ROOT) : messageWindow_;
  ::SetForegroundWindow(host);
  const ::BOOL chosen = ::TrackPopupMenu(shell, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_LEFTALIGN,
                                         screen.x, screen.y, 0, host, nullptr);
  ::PostMessageW(host, WM_NULL, 0, 0);
  ::DestroyMenu(shell);  // sub-menus go with it
  if (chosen > 0) platform::PostMessage(owner, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}

}  // namespace platform::win32
