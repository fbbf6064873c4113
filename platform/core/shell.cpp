// Notification-area icon, menus and the shell's "open".
#include "platform/shell.h"

#include <map>
#include <mutex>

#include "platform/backend.h"
#include "platform/process.h"
#include "platform/web_address.h"
#include "platform/window.h"

namespace platform {
namespace {

std::map<int, MenuItem>& Menus() {
  static std::map<int, MenuItem> menus;
  return menus;
}

std::mutex& MenusMutex() {
  static std::mutex m;
  return m;
}

// Anything with a scheme ("http:", "mailto:") is an address, never a program to start.
bool LooksLikeAddress(const std::wstring& s) { return !AddressScheme(s).empty(); }

}  // namespace

BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA& data) {
  if (!HasBackend()) return FALSE;
  return GetBackend().TrayIcon(message, data) ? TRUE : FALSE;
}

void RegisterMenuResource(int id, MenuItem root) {
  std::lock_guard lock(MenusMutex());
  Menus()[id] = std::move(root);
}

BOOL CMenu::LoadMenu(int id) {
  std::lock_guard lock(MenusMutex());
  auto it = Menus().find(id);
  if (it == Menus().end()) return FALSE;
  item_ = it->second;
  subs_.clear();
  return TRUE;
}

CMenu* CMenu::GetSubMenu(int pos) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= item_.items.size() || item_.items[pos].items.empty()) {
    return nullptr;
  }
  auto sub = std::make_unique<CMenu>();
  sub->item_ = item_.items[pos];
  subs_.push_back(std::move(sub));
  return subs_.back().get();
}

BOOL CMenu::TrackPopupMenu(UINT, int x, int y, CWnd* owner) {
  if (!HasBackend() || !owner || !owner->m_hWnd) return FALSE;
  GetBackend().PopupMenu(owner->m_hWnd, item_, POINT{x, y});
  return TRUE;
}

BOOL CMenu::DestroyMenu() {
  item_ = {};
  subs_.clear();
  return TRUE;
}

std::intptr_t ShellExecute(HWND, const std::wstring& verb, const std::wstring& file,
                           const std::wstring& parameters, const std::wstring& directory, int) {
  if (!verb.empty() && verb != L"open") return 0;  // SE_ERR_NOASSOC-like: only "open" is known
  if (file.empty()) return 2;
  if (LooksLikeAddress(file)) {
    // Only web addresses go to the default browser; no other scheme's handler is ever asked.
    if (!IsWebAddress(file) || !HasBackend()) return 0;
    return GetBackend().OpenUrl(file) ? 42 : 0;
  }
  return StartDetachedProcess(file, parameters, directory) ? 42 : 2;
}

bool OpenWebAddress(HWND hwnd, const std::wstring& address) {
  return IsWebAddress(address) && ShellExecute(hwnd, L"open", address, L"", L"", SW_SHOWNORMAL) > 32;
}

}  // namespace platform
