#pragma once
// Notification-area icon, pop-up menus and the shell's "open".
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class CWnd;

// Notification-area icon.
constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;
constexpr UINT NIF_MESSAGE = 0x1;
constexpr UINT NIF_ICON = 0x2;
constexpr UINT NIF_TIP = 0x4;

struct NOTIFYICONDATA {
  DWORD cbSize = 956;
  HWND hWnd = nullptr;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  int hIcon = 0;  // icon resource number
  std::wstring szTip;
};

// The icon's clicks arrive as uCallbackMessage posted to hWnd with wParam = uID and lParam = the
// mouse message (WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, ...).
BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA& data);

// Menus are resources registered by number; an item's command arrives as WM_COMMAND at the owner.
struct MenuItem {
  UINT id = 0;  // 0 for a pop-up
  std::wstring text;
  std::vector<MenuItem> items;
};

void RegisterMenuResource(int id, MenuItem root);

class CMenu {
 public:
  BOOL LoadMenu(int id);
  CMenu* GetSubMenu(int pos);
  // Shows the menu at the screen point; a chosen item's command is posted to the owner.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);
  BOOL DestroyMenu();
  const MenuItem& Item() const { return item_; }

 private:
  MenuItem item_;
  std::vector<std::unique_ptr<CMenu>> subs_;
};

// The shell's "open": web addresses ("http:", "https:") go to the user's default browser and any
// other address (a text with a scheme) is refused; a program is started (detached, in `directory`
// when given). Returns a value above 32 on success, as the platform does.
std::intptr_t ShellExecute(HWND hwnd, const std::wstring& verb, const std::wstring& file,
                           const std::wstring& parameters, const std::wstring& directory, int show);

// Opens an address that came from a page or a module in the default browser when it is a web
// address (IsWebAddress); anything else is dropped, never started or handed to another scheme's
// handler. True when the browser was asked.
bool OpenWebAddress(HWND hwnd, const std::wstring& address);

}  // namespace platform
