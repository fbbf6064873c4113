#pragma once
// Window objects, messages and timers.
//
// A CWnd owns one platform window. Messages reach it through WindowProc, whose default sends each
// standard message to its On... handler; a handler's default implementation is the platform's
// default processing (DefWindowProc). SendMessage calls the window procedure directly on the UI
// thread; PostMessage is thread-safe and queues. A handle whose window is gone (or a null handle)
// swallows messages.
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "platform/types.h"

namespace platform {

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct MINMAXINFO {
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x1;
constexpr UINT SWP_NOMOVE = 0x2;
constexpr UINT SWP_NOZORDER = 0x4;

class CWnd {
 public:
  CWnd();
  virtual ~CWnd();
  // Deleting a window object while one of its handlers runs (a handler that ran a message box,
  // in whose loop another window deleted this one) destroys its window at once but frees the
  // object only when its last handler returns: no handler ever runs on a freed object. A handler
  // checks with a WindowWatch after a nested loop before it touches its window again.
  static void operator delete(CWnd* wnd, std::destroying_delete_t);
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }

  // Creates the window: WM_CREATE is sent before this returns; a handler answering -1 destroys
  // the window again and the result is false. WS_VISIBLE shows it at once.
  bool CreateEx(DWORD exStyle, const std::wstring& title, DWORD style, const RECT& rect,
                CWnd* parent, UINT id = 0);
  bool DestroyWindow();

  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // The default processing of the message now being handled.
  LRESULT Default();
  // Offered every queued (posted or input) message for this window and its children before it is
  // dispatched; TRUE swallows it.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Called after the window is destroyed (WM_NCDESTROY); objects that delete themselves do it here.
  virtual void PostNcDestroy() {}

  // Standard message handlers.
  virtual int OnCreate();
  virtual void OnDestroy();
  virtual void OnClose();
  virtual void OnPaint();
  virtual BOOL OnEraseBkgnd();
  virtual void OnMouseMove(UINT flags, POINT pt);
  virtual void OnLButtonDown(UINT flags, POINT pt);
  virtual void OnLButtonUp(UINT flags, POINT pt);
  virtual void OnLButtonDblClk(UINT flags, POINT pt);
  virtual void OnRButtonDown(UINT flags, POINT pt);
  virtual void OnMouseLeave();
  virtual void OnShowWindow(BOOL show, UINT status);
  virtual void OnMove(int x, int y);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnTimer(UINT_PTR id);
  virtual void OnHotKey(UINT id, UINT modifiers, UINT vk);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual void OnSysCommand(UINT id, LPARAM lParam);
  virtual LRESULT OnNcHitTest(POINT screen);
  virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  virtual void OnNcLButtonDown(UINT hitTest, POINT screen);
  virtual void OnNcLButtonUp(UINT hitTest, POINT screen);
  virtual void OnGetMinMaxInfo(MINMAXINFO* info);
  virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnSetFocus();
  virtual void OnKillFocus();

  // Window operations.
  BOOL ShowWindow(int cmd);
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
  void MoveWindow(const RECT& r, BOOL repaint = TRUE) { MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint); }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void GetWindowRect(RECT* r) const;
  void GetClientRect(RECT* r) const;
  void SetWindowText(const std::wstring& text);
  std::wstring GetWindowText() const;
  BOOL SetForegroundWindow();
  CWnd* SetFocus();
  void InvalidateRect(const RECT* r, BOOL erase = TRUE);
  void Invalidate(BOOL erase = TRUE) { InvalidateRect(nullptr, erase); }
  void UpdateWindow();
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* callback = nullptr);
  BOOL KillTimer(UINT_PTR id);
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyleEx(DWORD remove, DWORD add);
  CWnd* SetCapture();
  CWnd* GetParent() const;
  UINT GetDlgCtrlID() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  void ScreenToClient(POINT* p) const;
  // Icons are resource numbers.
  void SetIcon(int iconResource, BOOL big);

  static CWnd* FromHandle(HWND hwnd);

 private:
  friend struct WindowAccess;
  friend class WindowWatch;
  const MSG* current_ = nullptr;
  int handlerDepth_ = 0;        // handlers of this object now on the stack
  bool deletePending_ = false;  // deleted during one of them
  std::shared_ptr<bool> lives_ = std::make_shared<bool>(true);
};

// A weak look at a window, taken before a nested message loop (a message box, a modal dialog):
// whatever runs inside may destroy the window or delete its object. Alive() is true while both
// are there; when it is false the caller touches neither.
class WindowWatch {
 public:
  explicit WindowWatch(const CWnd& wnd) : lives_(wnd.lives_), hwnd_(wnd.m_hWnd) {}
  bool Alive() const;

 private:
  std::shared_ptr<const bool> lives_;
  HWND hwnd_;
};

// Free functions that take handles; all are safe with a stale or null handle.
BOOL IsWindow(HWND hwnd);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindowVisible(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND GetFocus();
void PostQuitMessage(int code);
// Thread-safe: runs `task` on the UI thread with the next turn of its message loop (never inside
// this call, even on the UI thread). The caller does not wait for it.
void RunOnUiThread(std::function<void()> task);
// Thread-safe: adds the rectangle (the whole client area when null) to the window's invalid area;
// from a worker thread this happens on the UI thread soon after. Nothing happens once the window
// is gone.
void InvalidateRect(HWND hwnd, const RECT* r, BOOL erase);

// Cursors, pointer, keyboard and screen.
int LoadCursor(int idc);  // returns the cursor id itself
void SetCursor(int cursor);
BOOL GetCursorPos(POINT* p);
short GetKeyState(int vk);
int GetSystemMetrics(int index);
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
RECT GetWorkArea();
// The primary monitor in desktop coordinates (its position included: on a layout of several
// monitors it need not start at 0, 0) and the part of it that docks and panels leave free.
struct MONITORINFO {
  RECT rcMonitor{};
  RECT rcWork{};
};
BOOL GetPrimaryMonitorInfo(MONITORINFO* info);

// Hot keys: WM_HOTKEY(id, MAKELPARAM(modifiers, vk)) is posted to the window when pressed.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
BOOL UnregisterHotKey(HWND hwnd, int id);

}  // namespace platform
