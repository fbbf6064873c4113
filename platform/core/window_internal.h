#pragma once
#include <vector>
// Core functions shared between the window, queue and drawing files.
#include "platform/window.h"

namespace platform {

struct WindowRecord;

// A handler of a window object in progress on the UI thread: a call of its window procedure or
// message filter, or its last notice after its window is gone. Every call into a window object
// goes through one. While any is open, deleting the object is deferred to the end of the
// outermost (see CWnd::operator delete). An object that ends anyway (a member or local window
// object whose owner ends) marks its scopes, which then touch nothing of it.
class HandlerScope {
 public:
  explicit HandlerScope(CWnd* wnd);
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
  bool ObjectGone() const { return gone_; }
  static void ObjectEnds(const CWnd* wnd);

 private:
  CWnd* wnd_;
  HandlerScope* outer_;
  bool gone_ = false;
};

// Input from the desktop, after PreTranslateMessage: hit-testing, cursor, client or
// non-client mouse messages, keys.
void DispatchInput(const MSG& msg);
// Sends WM_PAINT to every window with an invalid area; true if any was painted.
bool PaintInvalidWindows();
// A browser's accelerator translation took the desktop input now being pre-translated: the
// desktop hands the event on to the browser view even though pre-translation swallowed it.
void HandCurrentInputToBrowser();
LRESULT SendMessageFromWorker(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool QuitRequested(int* code);
void ResetQuit();
// Client-area origin of a window in screen coordinates.
POINT ClientOrigin(const WindowRecord& rec);
// The window's surface, resized to its client size when needed.
void EnsureSurface(WindowRecord& rec);
// The window has been painted: no WM_PAINT is owed and its update region is empty.
void Validate(WindowRecord& rec);
// The rectangles of the visible child windows of `parent`, in its client coordinates.
std::vector<RECT> VisibleChildRects(HWND parent);
// A visible child window leaves the area `r` of its parent (it is hidden, moved or destroyed):
// a parent that clips its children did not paint there, so it is invalidated.
void ExposeInParent(const WindowRecord& child, const RECT& r);

}  // namespace platform

namespace platform {
bool DestroyWindowHandle(HWND hwnd);
void SetForegroundHandle(HWND hwnd);
HWND SetFocusHandle(HWND hwnd);
HWND SetCaptureHandle(HWND hwnd);
// Takes a new rectangle; tells the backend unless the change came from the desktop.
void ApplyRect(WindowRecord& rec, const RECT& r, UINT sizeType, bool tellBackend = true);
}  // namespace platform

namespace platform {
// Shows a window's surface now (UI thread).
void PresentNow(HWND hwnd);
// The queued request with which a worker thread's drawing is shown.
bool IsPresentRequest(UINT msg);
}  // namespace platform
