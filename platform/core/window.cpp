// CWnd: creation, destruction, the default window procedure and window operations.
#include "platform/window.h"

#include <algorithm>
#include <optional>

#include "core/clip_rects.h"
#include "platform/app.h"
#include "platform/backend.h"
#include "window_internal.h"
#include "window_record.h"

namespace platform {

// Gathers the private CWnd fields that the scope code below must reach: the message being handled,
// the count of running handlers and the deferred-delete flag.
struct WindowAccess {
  static const MSG*& Current(CWnd& w) { return w.current_; }
  static int& Depth(CWnd& w) { return w.handlerDepth_; }
  static bool& DeletePending(CWnd& w) { return w.deletePending_; }
};

namespace {

// The handler scopes now open on this thread, innermost first.
thread_local HandlerScope* t_innermost = nullptr;

NativeWindowInfo InfoOf(const WindowRecord& r) {
  NativeWindowInfo info;
  info.hwnd = r.hwnd;
  info.parent = r.parent;
  info.owner = r.owner;
  info.style = r.style;
  info.exStyle = r.exStyle;
  info.rect = r.rect;
  info.title = r.title;
  return info;
}

// The GET_X/Y_LPARAM macros sign-extend, so points left of or above the window stay negative.
POINT ParamPoint(LPARAM l) { return {GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

// Asks a top-level for its minimum tracking size and hands a changed answer to the desktop.
void AskMinTrackSize(HWND h) {
  WindowRecord* rec = FindRecord(h);
  // Child windows, windows being torn down, and runs without a desktop are skipped.
  if (!rec || rec->parent || rec->destroying || !HasBackend()) return;
  MINMAXINFO info{};
  ::platform::SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The handler may have destroyed the window, so the record is looked up again rather than
  // trusting the old pointer.
  if (!(rec = FindRecord(h)) || rec->destroying) return;
  // Negative answers are clamped to zero: {-5, 200} becomes {0, 200}.
  const SIZE minimum{std::max<LONG>(info.ptMinTrackSize.x, 0), std::max<LONG>(info.ptMinTrackSize.y, 0)};
  // The desktop is told only when the size changes, so repeated calls from ShowWindow send
  // nothing.
  if (minimum == rec->minTrack) return;
  rec->minTrack = minimum;
  GetBackend().SetMinTrackSize(h, minimum);
}

}  // namespace

// Stores a rectangle relative to the parent's client area, repaints the uncovered part of the
// parent, then sends WM_SIZE before WM_MOVE.
void ApplyRect(WindowRecord& rec, const RECT& r, UINT sizeType, bool tellBackend) {
  RECT old = rec.rect;
  // The parent is invalidated where the window was, so a moved or resized child leaves no stale
  // picture behind.
  if (!(old == r)) ExposeInParent(rec, old);
  rec.rect = r;
  HWND h = rec.hwnd;
  if (tellBackend && HasBackend()) GetBackend().MoveWindow(h, r);
  // A maximise sends WM_SIZE even at an unchanged size, because sizeType differs. The surface is
  // resized first, so the handler draws on one of the new size.
  if (old.Width() != r.Width() || old.Height() != r.Height() || sizeType != SIZE_RESTORED) {
    EnsureSurface(rec);
    SendMessage(h, WM_SIZE, sizeType, MAKELPARAM(r.Width(), r.Height()));
  }
  // A WM_SIZE handler may destroy the window, so WM_MOVE goes out only if the record still exists.
  WindowRecord* again = FindRecord(h);
  if (again && (old.left != r.left || old.top != r.top)) {
    POINT o = ClientOrigin(*again);
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
  }
}

// Adds up each ancestor's position. A child at (10,5) in a top-level window at (100,50) gives
// (110,55). A parent whose record is gone ends the chain.
POINT ClientOrigin(const WindowRecord& rec) {
  POINT p{rec.rect.left, rec.rect.top};
  if (rec.parent) {
    if (WindowRecord* parent = FindRecord(rec.parent)) {
      POINT o = ClientOrigin(*parent);
      p.x += o.x;
      p.y += o.y;
    }
  }
  return p;
}

// Walks every window, so the cost grows with the total count. Hidden and dying children are left
// out.
std::vector<RECT> VisibleChildRects(HWND parent) {
  std::vector<RECT> rects;
  for (HWND h : AllWindows()) {
    const WindowRecord* rec = FindRecord(h);
    if (rec && rec->parent == parent && rec->visible && !rec->destroying) rects.push_back(rec->rect);
  }
  return rects;
}

// r is in the parent's client coordinates. It is invalidated without erasing, and only in parents
// with WS_CLIPCHILDREN.
void ExposeInParent(const WindowRecord& child, const RECT& r) {
  if (!child.parent || !child.visible) return;
  const WindowRecord* parent = FindRecord(child.parent);
  if (parent && (parent->style & WS_CLIPCHILDREN)) InvalidateRect(child.parent, &r, FALSE);
}

// The surface is kept at least 1 by 1, so a 0x40 window gets a 1x40 surface. It is replaced under
// its lock, and only when the size differs.
void EnsureSurface(WindowRecord& rec) {
  int w = std::max<LONG>(rec.rect.Width(), 1);
  int h = std::max<LONG>(rec.rect.Height(), 1);
  std::lock_guard lock(rec.surface->mutex);
  auto& s = rec.surface->surface;
  if (s && s->Width() == w && s->Height() == h) return;
  s = std::make_unique<Surface>(w, h);
  // Nothing of the new surface is painted yet: the next paint covers it all.
  rec.updateRegion.assign(1, RECT{0, 0, w, h});
}

void Validate(WindowRecord& rec) {
  rec.invalid = false;
  rec.updateRegion.clear();
}

// Pushes itself on this thread's scope chain and counts one more running handler on the window.
// Scopes must end in reverse order of creation.
HandlerScope::HandlerScope(CWnd* wnd) : wnd_(wnd), outer_(t_innermost) {
  t_innermost = this;
  ++WindowAccess::Depth(*wnd_);
}

// The chain is popped first, even when the object has already gone.
HandlerScope::~HandlerScope() {
  t_innermost = outer_;
  // gone_ is set by ObjectEnds when the CWnd was destroyed inside the handler; its fields must not
  // be touched then.
  if (gone_) return;
  // Only the outermost handler finishes a deferred delete; an inner one returns with the depth
  // still above zero.
  if (--WindowAccess::Depth(*wnd_) > 0 || !WindowAccess::DeletePending(*wnd_)) return;
  WindowAccess::DeletePending(*wnd_) = false;
  delete wnd_;  // the delete that came while a handler ran, now that none does
}

// Marks every open scope of this window on this thread, since nested handlers of one window each
// hold their own scope.
void HandlerScope::ObjectEnds(const CWnd* wnd) {
  for (HandlerScope* s = t_innermost; s; s = s->outer_) {
    if (s->wnd_ == wnd) s->gone_ = true;
  }
}

// A destroying delete is called before the destructor runs, so a delete arriving inside a handler
// can be held back. The last HandlerScope then deletes the object.
void CWnd::operator delete(CWnd* wnd, std::destroying_delete_t) {
  if (wnd->handlerDepth_ > 0) {
    wnd->deletePending_ = true;
    // The window goes now, as with any delete; only the object waits for its handlers.
    wnd->DestroyWindow();
    return;
  }
  // The cast gives the start of the most derived object, which is the block new returned. Deleting
  // through a CWnd pointer to a derived class therefore frees the right block.
  void* block = dynamic_cast<void*>(wnd);  // the whole object, whichever class it is
  wnd->~CWnd();
  ::operator delete(block);
}

// Both must still exist: lives_ is cleared by the destructor, and IsWindow checks the handle.
bool WindowWatch::Alive() const { return *lives_ && IsWindow(hwnd_); }

CWnd::CWnd() = default;

CWnd::~CWnd() {
  *lives_ = false;
  // Open scopes are marked now, so that none of them writes to the object while unwinding.
  HandlerScope::ObjectEnds(this);
  if (!m_hWnd) return;
  HWND h = m_hWnd;
  m_hWnd = nullptr;
  // From now on nothing calls into the object, not even a destruction already under way (an
  // object deleted from its own WM_DESTROY or WM_NCDESTROY handling).
  WindowRecord* rec = FindRecord(h);
  // Only a record that still points at this object is detached.
  if (!rec || rec->wnd != this) return;
  rec->wnd = nullptr;
  // The object goes away with its window still up: take the window down without it.
  if (!rec->destroying) DestroyWindowHandle(h);
}

// The record starts hidden even when WS_VISIBLE is asked for. WM_CREATE is sent first, and showing
// comes last through ShowWindow, once the minimum tracking size is known.
bool CWnd::CreateEx(DWORD exStyle, const std::wstring& title, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
  if (!HasBackend()) return false;
  WindowRecord& rec = NewRecord(this);
  rec.style = style & ~WS_VISIBLE;
  rec.exStyle = exStyle;
  rec.id = id;
  rec.rect = rect;
  rec.title = title;
  if (parent && parent->m_hWnd) {
    // With WS_CHILD the given window becomes the parent, and the rectangle is relative to it.
    // Otherwise it becomes the owner, and the window stays top-level.
    if (style & WS_CHILD) rec.parent = parent->m_hWnd;
    else rec.owner = parent->m_hWnd;
  }
  m_hWnd = rec.hwnd;
  EnsureSurface(rec);
  GetBackend().CreateWindow(InfoOf(rec));
  HWND h = m_hWnd;
  // A WM_CREATE answer of -1 fails the creation, and the window is destroyed unless the handler
  // already did so.
  if (::platform::SendMessage(h, WM_CREATE, 0, 0) == -1) {
    if (IsLive(h)) ::platform::DestroyWindowHandle(h);
    return false;
  }
  // The handler may have destroyed the window itself while still answering success.
  if (!IsLive(h)) return false;
  AskMinTrackSize(h);
  if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
  return true;
}

bool CWnd::DestroyWindow() {
  if (!m_hWnd || !IsLive(m_hWnd)) return false;
  return DestroyWindowHandle(m_hWnd);
}

// Passes the message now being handled to DefWindowProc. Outside any handler there is none, and 0
// is returned.
LRESULT CWnd::Default() {
  const MSG* m = current_;
  if (!m) return 0;
  return DefWindowProc(m->message, m->wParam, m->lParam);
}

// Each message opens a HandlerScope, so a delete made in a handler waits for the outermost one to
// return. current_ is saved and restored so that a message sent from a handler leaves Default
// pointing at the outer message afterwards.
LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  HandlerScope scope(this);
  MSG here{m_hWnd, msg, wParam, lParam};
  const MSG* saved = current_;
  current_ = &here;
  LRESULT result = 0;
  switch (msg) {
    case WM_CREATE: result = OnCreate(); break;
    case WM_DESTROY: OnDestroy(); break;
    case WM_CLOSE: OnClose(); break;
    case WM_PAINT: OnPaint(); break;
    case WM_ERASEBKGND: result = OnEraseBkgnd(); break;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), ParamPoint(lParam)); break;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), ParamPoint(lParam)); break;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), ParamPoint(lParam)); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(wParam), ParamPoint(lParam)); break;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), ParamPoint(lParam)); break;
    case WM_MOUSELEAVE: OnMouseLeave(); break;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); break;
    case WM_MOVE: OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_TIMER: OnTimer(wParam); break;
    case WM_HOTKEY: OnHotKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_COMMAND: result = OnCommand(wParam, lParam); break;
    case WM_SYSCOMMAND: OnSysCommand(static_cast<UINT>(wParam), lParam); break;
    case WM_NCHITTEST: result = OnNcHitTest(ParamPoint(lParam)); break;
    case WM_SETCURSOR:
      // wParam holds the handle of the window under the cursor. FromHandle gives null for a handle
      // with no object.
      result = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_NCLBUTTONDOWN: OnNcLButtonDown(static_cast<UINT>(wParam), ParamPoint(lParam)); break;
    case WM_NCLBUTTONUP: OnNcLButtonUp(static_cast<UINT>(wParam), ParamPoint(lParam)); break;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); break;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_SETFOCUS: OnSetFocus(); break;
    case WM_KILLFOCUS: OnKillFocus(); break;
    default: result = DefWindowProc(msg, wParam, lParam); break;
  }
  // If the object was destroyed during the handler, its fields are gone and must not be written.
  if (!scope.ObjectGone()) current_ = saved;
  return result;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = m_hWnd;
  switch (msg) {
    case WM_CLOSE:
      // A WM_CLOSE handler that does not call Default keeps the window open.
      DestroyWindow();
      return 0;
    case WM_SYSCOMMAND: {
      // The low four bits carry extra data. For SC_SIZE they name the edge, which is checked
      // against the SizeEdge range before any drag starts.
      UINT cmd = static_cast<UINT>(wParam) & 0xFFF0;
      if (cmd == SC_MOVE) {
        // A maximised window is not dragged.
        if (HasBackend() && !IsZoomed()) GetBackend().BeginMoveDrag(h);
      } else if (cmd == SC_SIZE) {
        const UINT edge = static_cast<UINT>(wParam & 0xF);
        if (HasBackend() && edge >= static_cast<UINT>(SizeEdge::Left) && edge <= static_cast<UINT>(SizeEdge::BottomRight))
          GetBackend().BeginResizeDrag(h, static_cast<SizeEdge>(edge));
      } else if (cmd == SC_MINIMIZE) {
        ShowWindow(SW_MINIMIZE);
      } else if (cmd == SC_MAXIMIZE) {
        ShowWindow(SW_MAXIMIZE);
      } else if (cmd == SC_RESTORE) {
        ShowWindow(SW_RESTORE);
      } else if (cmd == SC_CLOSE) {
        SendMessage(WM_CLOSE);
      }
      return 0;
    }
    case WM_NCHITTEST:
      // Every point counts as client area unless a handler answers otherwise.
      return HTCLIENT;
    case WM_NCLBUTTONDOWN:
      if (wParam == HTCAPTION && HasBackend()) GetBackend().BeginMoveDrag(h);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) SetCursor(IDC_ARROW);
      return FALSE;
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT: {
      // Marks the window valid without drawing, so UpdateWindow sends no further WM_PAINT until
      // something invalidates it again.
      if (WindowRecord* rec = FindRecord(h)) Validate(*rec);
      return 0;
    }
    default:
      return 0;
  }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Each handler falls back to Default, which hands the current message to DefWindowProc; an
// override replaces that.
int CWnd::OnCreate() { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd() { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, POINT) { Default(); }
void CWnd::OnLButtonDown(UINT, POINT) { Default(); }
void CWnd::OnLButtonUp(UINT, POINT) { Default(); }
void CWnd::OnLButtonDblClk(UINT, POINT) { Default(); }
void CWnd::OnRButtonDown(UINT, POINT) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHotKey(UINT, UINT, UINT) { Default(); }
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return static_cast<BOOL>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
LRESULT CWnd::OnNcHitTest(POINT) { return Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcLButtonDown(UINT, POINT) { Default(); }
void CWnd::OnNcLButtonUp(UINT, POINT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus() { Default(); }
void CWnd::OnKillFocus() { Default(); }

// Returns whether the window was visible before. WM_SHOWWINDOW is sent before the state changes,
// and the record is fetched again after each message, since a handler may destroy the window.
BOOL CWnd::ShowWindow(int cmd) {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec) return FALSE;
  HWND h = m_hWnd;
  BOOL wasVisible = rec->visible;
  const bool wasMinimized = rec->minimized;
  if (cmd != SW_HIDE) {
    // The minimum tracking size is asked for before showing, so the desktop knows it when the
    // window appears.
    AskMinTrackSize(h);
    if (!(rec = FindRecord(h))) return FALSE;
  }
  auto tellShown = [&](bool show) {
    // No message goes out when the window is already in the wanted state.
    if (rec->visible == show) return true;
    ::platform::SendMessage(h, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    rec = FindRecord(h);
    if (!rec) return false;
    rec->visible = show;
    return true;
  };
  switch (cmd) {
    case SW_HIDE:
      if (rec->visible) ExposeInParent(*rec, rec->rect);
      if (!tellShown(false)) return wasVisible;
      GetBackend().ShowWindow(h, SW_HIDE);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      if (!tellShown(true)) return wasVisible;
      rec->minimized = true;
      GetBackend().ShowWindow(h, SW_MINIMIZE);
      break;
    case SW_MAXIMIZE: {
      if (!tellShown(true)) return wasVisible;
      rec->minimized = false;
      // normalRect keeps the rectangle to come back to. A second maximise leaves it alone instead
      // of overwriting it with the work area.
      if (!rec->maximized) {
        rec->normalRect = rec->rect;
        rec->maximized = true;
        // A maximised window covers the work area. It takes that size before the desktop shows
        // it, so that a window that was never shown comes up at its final size, not first at its
        // old one.
        ApplyRect(*rec, GetBackend().WorkArea(), SIZE_MAXIMIZED);
        if (!(rec = FindRecord(h))) return wasVisible;
        GetBackend().ShowWindow(h, SW_MAXIMIZE);
      } else {
        GetBackend().ShowWindow(h, SW_SHOW);
      }
      break;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      if (!tellShown(true)) return wasVisible;
      // Restoring a minimised window leaves a maximised one maximised. Only a maximised window
      // that is not minimised gets its normal rectangle back.
      if (rec->minimized) {
        rec->minimized = false;
        GetBackend().ShowWindow(h, SW_RESTORE);
      } else if (rec->maximized) {
        rec->maximized = false;
        GetBackend().ShowWindow(h, SW_RESTORE);
        ApplyRect(*rec, rec->normalRect, SIZE_RESTORED);
      } else {
        GetBackend().ShowWindow(h, SW_SHOW);
      }
      break;
    default:  // SW_SHOW and the rest
      if (!tellShown(true)) return wasVisible;
      // SW_SHOW on a minimised window keeps it minimised.
      GetBackend().ShowWindow(h, rec->minimized ? SW_MINIMIZE : SW_SHOW);
      break;
  }
  // A window that comes on screen (or out of its minimised state) is drawn; one that was showing
  // already keeps its picture, and whatever changed size was invalidated by the size change.
  if ((rec = FindRecord(h)) && rec->visible && (!wasVisible || wasMinimized)) InvalidateRect(nullptr, FALSE);
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return ::platform::IsWindowVisible(m_hWnd); }

BOOL CWnd::IsIconic() const {
  WindowRecord* rec = FindRecord(m_hWnd);
  return rec && rec->minimized;
}

BOOL CWnd::IsZoomed() const {
  WindowRecord* rec = FindRecord(m_hWnd);
  return rec && rec->maximized;
}

// For a child, x and y are relative to the parent's client area. (10,20,100,50) gives
// {10,20,110,70}. repaint invalidates the whole window with erase.
void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec) return;
  ApplyRect(*rec, RECT{x, y, x + cx, y + cy}, SIZE_RESTORED);
  if (repaint) InvalidateRect(nullptr, TRUE);
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec) return FALSE;
  RECT r = rec->rect;
  // right and bottom are computed from the old width and height before left and top change, so a
  // move keeps the size.
  if (!(flags & SWP_NOMOVE)) { r.right = x + r.Width(); r.bottom = y + r.Height(); r.left = x; r.top = y; }
  if (!(flags & SWP_NOSIZE)) { r.right = r.left + cx; r.bottom = r.top + cy; }
  ApplyRect(*rec, r, SIZE_RESTORED);
  return TRUE;
}

// The rectangle is given in top-level coordinates through ClientOrigin. Window and client
// rectangles have the same size here.
void CWnd::GetWindowRect(RECT* r) const {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec || !r) return;
  POINT o = ClientOrigin(*rec);
  *r = RECT{o.x, o.y, o.x + rec->rect.Width(), o.y + rec->rect.Height()};
}

void CWnd::GetClientRect(RECT* r) const {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec || !r) return;
  *r = RECT{0, 0, rec->rect.Width(), rec->rect.Height()};
}

void CWnd::SetWindowText(const std::wstring& text) {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec) return;
  rec->title = text;
  GetBackend().SetTitle(m_hWnd, text);
}

std::wstring CWnd::GetWindowText() const {
  WindowRecord* rec = FindRecord(m_hWnd);
  return rec ? rec->title : std::wstring();
}

BOOL CWnd::SetForegroundWindow() {
  if (!FindRecord(m_hWnd)) return FALSE;
  SetForegroundHandle(m_hWnd);
  return TRUE;
}

CWnd* CWnd::SetFocus() {
  if (!FindRecord(m_hWnd)) return nullptr;
  return FromHandle(SetFocusHandle(m_hWnd));
}

void CWnd::InvalidateRect(const RECT* r, BOOL erase) { ::platform::InvalidateRect(m_hWnd, r, erase); }

namespace {

// The area is clipped to the client rectangle, and null means the whole client area. The UI loop
// is then woken to notice the pending paint.
void InvalidateOnUiThread(HWND hwnd, const RECT* r) {
  WindowRecord* rec = FindRecord(hwnd);
  if (!rec) return;
  const RECT full{0, 0, rec->rect.Width(), rec->rect.Height()};
  // The region keeps each rectangle as it is: merging them into their bounding box would repaint
  // the places between them, over what worker threads draw there.
  draw::Unite(rec->updateRegion, r ? draw::Intersect(*r, full) : full);
  rec->invalid = true;
  if (HasBackend()) GetBackend().Wakeup();
}

}  // namespace

// Off the UI thread, the call is queued with a copy of the rectangle, since the caller's RECT may
// be gone by the time it runs. The queued call checks again that the window lives.
void InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
  if (!hwnd || !IsLive(hwnd)) return;
  if (!OnUiThread()) {
    std::optional<RECT> area;
    if (r) area = *r;
    RunOnUiThread([hwnd, area, erase] { InvalidateRect(hwnd, area ? &*area : nullptr, erase); });
    return;
  }
  InvalidateOnUiThread(hwnd, r);
}

// Sends WM_PAINT at once, but only when the window is both invalid and visible.
void CWnd::UpdateWindow() {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (rec && rec->invalid && rec->visible) SendMessage(WM_PAINT);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*) {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec) return 0;
  rec->timers.insert(id);
  GetBackend().StartTimer(m_hWnd, id, elapseMs);
  return id;
}

// Returns FALSE for an id this window never set or has already killed.
BOOL CWnd::KillTimer(UINT_PTR id) {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec || !rec->timers.erase(id)) return FALSE;
  GetBackend().StopTimer(m_hWnd, id);
  return TRUE;
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::platform::SendMessage(m_hWnd, msg, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::platform::PostMessage(m_hWnd, msg, wParam, lParam);
}

// WS_VISIBLE is kept out of the stored style and added here from the visible flag.
DWORD CWnd::GetStyle() const {
  WindowRecord* rec = FindRecord(m_hWnd);
  return rec ? (rec->style | (rec->visible ? WS_VISIBLE : 0)) : 0;
}

DWORD CWnd::GetExStyle() const {
  WindowRecord* rec = FindRecord(m_hWnd);
  return rec ? rec->exStyle : 0;
}

// The surface's layered flag follows WS_EX_LAYERED and is set under the surface's own lock.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add) {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec) return FALSE;
  rec->exStyle = (rec->exStyle & ~remove) | add;
  std::lock_guard lock(rec->surface->mutex);
  rec->surface->layered = (rec->exStyle & WS_EX_LAYERED) != 0;
  return TRUE;
}

CWnd* CWnd::SetCapture() { return FromHandle(SetCaptureHandle(m_hWnd)); }

// A top-level window answers with its owner.
CWnd* CWnd::GetParent() const {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec) return nullptr;
  return FromHandle(rec->parent ? rec->parent : rec->owner);
}

UINT CWnd::GetDlgCtrlID() const {
  WindowRecord* rec = FindRecord(m_hWnd);
  return rec ? rec->id : 0;
}

// Returns whether the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL enable) {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec) return FALSE;
  BOOL wasDisabled = !rec->enabled;
  rec->enabled = enable != FALSE;
  GetBackend().SetEnabled(m_hWnd, rec->enabled);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
  WindowRecord* rec = FindRecord(m_hWnd);
  return rec && rec->enabled;
}


// Subtracts the window's origin as computed by ClientOrigin. A window at (110,55) maps (120,60) to
// (10,5).
void CWnd::ScreenToClient(POINT* p) const {
  WindowRecord* rec = FindRecord(m_hWnd);
  if (!rec || !p) return;
  POINT o = ClientOrigin(*rec);
  p->x -= o.x;
  p->y -= o.y;
}

void CWnd::SetIcon(int iconResource, BOOL) {
  if (FindRecord(m_hWnd)) GetBackend().SetIcon(m_hWnd, iconResource);
}

// Gives null for an unknown handle and for a window whose object has already been destroyed.
CWnd* CWnd::FromHandle(HWND hwnd) {
  WindowRecord* rec = FindRecord(hwnd);
  return rec ? rec->wnd : nullptr;
}

}  // namespace platform
