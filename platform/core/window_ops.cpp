// Window functions that take handles, destruction, input dispatch, painting and desktop events.
#include <algorithm>

#include "platform/app.h"
#include "platform/backend.h"
#include "platform/window.h"
#include "window_internal.h"
#include "window_record.h"

namespace platform {
namespace {

// The capture window. It is set and cleared only here, without any message to the old or new
// holder, and is cleared when that window is destroyed.
HWND g_capture = nullptr;
// The window that last received WM_SETFOCUS through SetFocusHandle. It is cleared when that window
// is destroyed.
HWND g_focus = nullptr;

// Non-client counterparts that DispatchInput sends when a mouse message hits outside the client
// area.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;

// The messages that DispatchInput hit-tests and that a disabled window drops.
bool IsMouseMessage(UINT m) {
  return m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK ||
         m == WM_RBUTTONDOWN || m == WM_RBUTTONUP;
}

// Right-button messages return 0, so DispatchInput always delivers them as client messages, even
// over the frame.
UINT NonClientOf(UINT m) {
  switch (m) {
    case WM_MOUSEMOVE: return WM_NCMOUSEMOVE;
    case WM_LBUTTONDOWN: return WM_NCLBUTTONDOWN;
    case WM_LBUTTONUP: return WM_NCLBUTTONUP;
    case WM_LBUTTONDBLCLK: return WM_NCLBUTTONDBLCLK;
    default: return 0;
  }
}

}  // namespace

BOOL IsWindow(HWND hwnd) { return IsLive(hwnd) ? TRUE : FALSE; }

// On the UI thread the procedure is called directly inside a HandlerScope, so deleting the object
// during the call is deferred. A null or unknown handle, or a record without an object, yields 0.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return 0;
  if (!OnUiThread()) return SendMessageFromWorker(hwnd, msg, wParam, lParam);
  WindowRecord* rec = FindRecord(hwnd);
  if (!rec || !rec->wnd) return 0;
  CWnd* wnd = rec->wnd;
  HandlerScope scope(wnd);
  return wnd->WindowProc(msg, wParam, lParam);
}

BOOL IsWindowVisible(HWND hwnd) {
  WindowRecord* rec = FindRecord(hwnd);
  // A window being destroyed counts as hidden even while its flag still says visible.
  if (!rec || rec->destroying) return FALSE;
  // A child is visible only when its parents are.
  while (rec) {
    if (!rec->visible) return FALSE;
    rec = rec->parent ? FindRecord(rec->parent) : nullptr;
  }
  return TRUE;
}

bool DestroyWindowHandle(HWND h) {
  WindowRecord* rec = FindRecord(h);
  if (!rec || rec->destroying) return false;
  // Runs while the record still has its rectangle and before it stops being live.
  ExposeInParent(*rec, rec->rect);
  // Marked before WM_DESTROY, so a nested destroy of the same handle returns false, and workers
  // stop treating it as live from here on.
  MarkDestroying(h);
  if (CWnd* wnd = rec->wnd) {
    HandlerScope scope(wnd);
    wnd->WindowProc(WM_DESTROY, 0, 0);
  }
  // Children and owned windows go with their parent or owner.
  for (HWND other : AllWindows()) {
    WindowRecord* o = FindRecord(other);
    if (o && !o->destroying && (o->parent == h || o->owner == h)) DestroyWindowHandle(other);
  }
  rec = FindRecord(h);
  if (!rec) return true;
  // Backend timers and hot keys are released only when a backend exists; the record's sets are
  // emptied either way.
  if (HasBackend()) {
    for (UINT_PTR id : rec->timers) GetBackend().StopTimer(h, id);
    for (int id : rec->hotKeys) GetBackend().UngrabHotKey(h, id);
    GetBackend().DestroyWindow(h);
  }
  rec->timers.clear();
  rec->hotKeys.clear();
  // Capture and focus are dropped without WM_KILLFOCUS.
  if (g_capture == h) g_capture = nullptr;
  if (g_focus == h) g_focus = nullptr;
  if (CWnd* wnd = rec->wnd) {
    HandlerScope scope(wnd);
    wnd->WindowProc(WM_NCDESTROY, 0, 0);
  }
  // The object may have deleted itself in its WM_DESTROY or WM_NCDESTROY handling: its
  // destructor then cleared the record's pointer.
  CWnd* wnd = rec->wnd;
  // The record is removed before PostNcDestroy, so the handle is no longer live there and the
  // object's m_hWnd is already null.
  RemoveRecord(h);
  if (wnd) {
    wnd->m_hWnd = nullptr;
    CWinApp* app = CWinApp::Current();
    // Decided before PostNcDestroy, which may delete the object.
    bool isMain = app && app->m_pMainWnd == wnd;
    {
      HandlerScope scope(wnd);
      wnd->PostNcDestroy();  // may delete the object (at the end of the scope at the latest)
    }
    // Destroying the application's main window ends the loop with code 0.
    if (isMain) PostQuitMessage(0);
  }
  return true;
}

void SetForegroundHandle(HWND h) {
  if (HasBackend()) GetBackend().SetForeground(h);
}

// Setting the current focus again sends nothing. Otherwise the old window gets WM_KILLFOCUS naming
// the new one before g_focus changes, then the new one gets WM_SETFOCUS naming the old. Focus set
// to null only sends the kill.
HWND SetFocusHandle(HWND h) {
  HWND old = g_focus;
  if (old == h) return old;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  g_focus = h;
  if (HasBackend()) GetBackend().SetFocus(h);
  SendMessage(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

// Returns the previous holder.
HWND SetCaptureHandle(HWND h) {
  HWND old = g_capture;
  g_capture = h;
  return old;
}

BOOL ReleaseCapture() {
  g_capture = nullptr;
  return TRUE;
}

HWND GetCapture() { return g_capture; }
HWND GetFocus() { return g_focus; }

// Cursor ids pass through unchanged to SetCursor.
int LoadCursor(int idc) { return idc; }

void SetCursor(int cursor) {
  if (HasBackend()) GetBackend().SetCursor(cursor);
}

BOOL GetCursorPos(POINT* p) {
  if (!p || !HasBackend()) return FALSE;
  *p = GetBackend().CursorPos();
  return TRUE;
}

short GetKeyState(int vk) {
  if (!HasBackend()) return 0;
  // Only the held bit is reported; no toggle state.
  return GetBackend().KeyDown(vk) ? static_cast<short>(0x8000) : 0;
}

int GetSystemMetrics(int index) {
  if (!HasBackend()) return 0;
  SIZE s = GetBackend().ScreenSize();
  // Only the screen width and height are known; any other index yields 0.
  if (index == SM_CXSCREEN) return s.cx;
  if (index == SM_CYSCREEN) return s.cy;
  return 0;
}

RECT GetWorkArea() { return HasBackend() ? GetBackend().WorkArea() : RECT{}; }

BOOL GetPrimaryMonitorInfo(MONITORINFO* info) {
  if (!info || !HasBackend()) return FALSE;
  info->rcMonitor = GetBackend().PrimaryMonitor();
  info->rcWork = GetBackend().WorkArea();
  return TRUE;
}

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  WindowRecord* rec = FindRecord(hwnd);
  if (!rec || !HasBackend()) return FALSE;
  if (!GetBackend().GrabHotKey(hwnd, id, modifiers, vk)) return FALSE;
  // Recorded only after the grab succeeds, so destruction ungrabs only real grabs. A repeated id
  // is stored once.
  rec->hotKeys.insert(id);
  return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  WindowRecord* rec = FindRecord(hwnd);
  // An id not registered on this window gives FALSE.
  if (!rec || !rec->hotKeys.erase(id)) return FALSE;
  GetBackend().UngrabHotKey(hwnd, id);
  return TRUE;
}

void DispatchInput(const MSG& msg) {
  HWND h = msg.hwnd;
  WindowRecord* rec = FindRecord(h);
  if (!rec) return;
  // A disabled window drops mouse messages and WM_KEYDOWN; other messages still reach it.
  if (!rec->enabled && (IsMouseMessage(msg.message) || msg.message == WM_KEYDOWN)) return;
  if (!IsMouseMessage(msg.message)) {
    SendMessage(h, msg.message, msg.wParam, msg.lParam);
    return;
  }
  POINT o = ClientOrigin(*rec);
  // The client-relative point becomes a screen point: (5,7) with client origin (100,200) gives
  // (105,207).
  POINT screen{GET_X_LPARAM(msg.lParam) + o.x, GET_Y_LPARAM(msg.lParam) + o.y};
  LRESULT hit = SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  // The handlers may destroy the window, so each step checks that it is still live.
  if (!IsLive(h)) return;
  SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(static_cast<int>(hit), static_cast<int>(msg.message)));
  if (!IsLive(h)) return;
  // A hit outside the client area sends the non-client message with the hit code and the screen
  // point; other messages go unchanged.
  if (hit == HTCLIENT || NonClientOf(msg.message) == 0) {
    SendMessage(h, msg.message, msg.wParam, msg.lParam);
  } else {
    SendMessage(h, NonClientOf(msg.message), static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
  }
}

bool PaintInvalidWindows() {
  bool any = false;
  for (HWND h : AllWindows()) {
    WindowRecord* rec = FindRecord(h);
    if (!rec || rec->destroying || !rec->invalid || !IsWindowVisible(h)) continue;
    // Layered windows and records without an object are validated unpainted and do not count as
    // painted.
    if (rec->exStyle & WS_EX_LAYERED || !rec->wnd) {
      Validate(*rec);
      continue;
    }
    any = true;
    SendMessage(h, WM_ERASEBKGND, 0, 0);
    SendMessage(h, WM_PAINT, 0, 0);
    // The record is looked up again, since painting may have destroyed the window.
    if ((rec = FindRecord(h))) Validate(*rec);
  }
  return any;
}

void NotifyMoved(HWND hwnd, const RECT& rect) {
  WindowRecord* rec = FindRecord(hwnd);
  if (!rec || rec->destroying) return;
  if (rec->rect == rect) return;
  // tellBackend is false because the rectangle came from the desktop. The client area is then
  // invalidated whole, without erasing.
  ApplyRect(*rec, rect, rec->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, false);
  if (CWnd* wnd = CWnd::FromHandle(hwnd)) wnd->InvalidateRect(nullptr, FALSE);
}

void NotifyShown(HWND hwnd, ShownState state) {
  WindowRecord* rec = FindRecord(hwnd);
  if (!rec || rec->destroying) return;
  if (!rec->visible) {
    // WM_SHOWWINDOW is sent before the flag is set, and only on the first show.
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!(rec = FindRecord(hwnd))) return;
    rec->visible = true;
  }
  if (rec->minimized != state.minimized) {
    rec->minimized = state.minimized;
    // Only minimising sends WM_SIZE here; leaving the minimised state or a change of maximised
    // state sends no message.
    if (state.minimized) SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
  }
  if (!(rec = FindRecord(hwnd))) return;
  rec->maximized = state.maximized;
}

void FireTimer(HWND hwnd, UINT_PTR id) {
  WindowRecord* rec = FindRecord(hwnd);
  // Ticks for an id the window no longer holds, or for a window being destroyed, are dropped.
  if (!rec || rec->destroying || !rec->timers.count(id)) return;
  SendMessage(hwnd, WM_TIMER, id, 0);
}

void NotifyCloseRequest(HWND hwnd) {
  if (!IsLive(hwnd)) return;
  // The request becomes an SC_CLOSE system command, so the window's own handling decides whether
  // it closes.
  SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace platform
