#pragma once
// The seam between the shared window core and a concrete desktop. The core keeps window objects,
// the message queue, timers, surfaces and drawing; a backend only puts things on a screen (or, for
// tests, records them). Product code never includes this header: programs pick a backend in main()
// and tests install the headless one.
#include <functional>
#include <memory>
#include <string>

#include "platform/draw.h"
#include "platform/shell.h"
#include "platform/types.h"

namespace platform {

// What a backend knows of one top-level or child window.
struct NativeWindowInfo {
  HWND hwnd = nullptr;
  HWND parent = nullptr;  // child windows (WS_CHILD) sit inside their parent
  HWND owner = nullptr;   // owned pop-ups stay above their owner
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};            // screen rectangle for top-levels, parent-client for children
  std::wstring title;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Windows.
  virtual void CreateWindow(const NativeWindowInfo& info) = 0;
  virtual void DestroyWindow(HWND hwnd) = 0;
  virtual void ShowWindow(HWND hwnd, int showCommand) = 0;  // SW_HIDE, SW_SHOW, SW_MINIMIZE, SW_RESTORE, SW_MAXIMIZE
  virtual void MoveWindow(HWND hwnd, const RECT& rect) = 0;
  virtual void SetTitle(HWND hwnd, const std::wstring& title) = 0;
  virtual void SetIcon(HWND hwnd, int iconResource) = 0;
  virtual void SetForeground(HWND hwnd) = 0;
  virtual void SetFocus(HWND hwnd) = 0;
  virtual void SetEnabled(HWND hwnd, bool enabled) = 0;
  // Shows the window's whole picture. Layered windows take their input shape from the alpha
  // (alpha 0 lets the pointer through).
  virtual void Present(HWND hwnd, const Surface& picture, bool layered) = 0;
  // Hands the pointer to the window manager to move or size the window (by `edge`, never
  // SizeEdge::NoEdge). A child window is
  // moved inside its parent by the backend itself (ChildDragRect): it follows the pointer until
  // the button is released, reported with NotifyMoved; the pointer's moves and its release during
  // that drag are not delivered to any window.
  virtual void BeginMoveDrag(HWND hwnd) = 0;
  virtual void BeginResizeDrag(HWND hwnd, SizeEdge edge) = 0;
  // The smallest size the user may drag a top-level to (its WM_GETMINMAXINFO answer); 0 in a
  // dimension means no limit. Sizes the program sets itself are not limited by it.
  virtual void SetMinTrackSize(HWND hwnd, SIZE minimum) = 0;

  // Pointer and screen.
  virtual void SetCursor(int cursorId) = 0;
  virtual POINT CursorPos() = 0;
  // The primary monitor: its size; its rectangle in desktop coordinates (position included); the
  // part of it that docks and panels leave free, in desktop coordinates.
  virtual SIZE ScreenSize() = 0;
  virtual RECT PrimaryMonitor() = 0;
  virtual RECT WorkArea() = 0;
  virtual bool KeyDown(int vk) = 0;

  // Global hot keys: false when the combination is taken.
  virtual bool GrabHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) = 0;
  virtual void UngrabHotKey(HWND hwnd, int id) = 0;

  // Notification area.
  virtual bool TrayIcon(DWORD message, const NOTIFYICONDATA& data) = 0;
  // Shows a pop-up menu; a chosen command is posted as WM_COMMAND to the owner.
  virtual void PopupMenu(HWND owner, const MenuItem& menu, POINT screen) = 0;
  // Modal message box (runs a nested loop on a real desktop).
  virtual int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) = 0;
  // Opens an address in the user's default browser.
  virtual bool OpenUrl(const std::wstring& url) = 0;
  // The tooltip of window `owner`: shown with `text` next to the pointer, or hidden.
  virtual void ShowTooltip(HWND owner, const std::wstring& text, bool visible) = 0;

  // The loop. Wakeup is called from any thread after a message was posted; the backend must then
  // call DispatchPending() on the UI thread soon. Timers fire by calling FireTimer on the UI thread.
  virtual void Wakeup() = 0;
  virtual int RunLoop() = 0;                 // until QuitLoop
  virtual void QuitLoop(int code) = 0;
  virtual void RunNestedLoop(const std::function<bool()>& done) = 0;  // modal loops
  virtual void StartTimer(HWND hwnd, UINT_PTR id, UINT ms) = 0;
  virtual void StopTimer(HWND hwnd, UINT_PTR id) = 0;
};

// Installs the backend for the process (before any window is created). The core owns it.
void SetBackend(std::unique_ptr<Backend> backend);
Backend& GetBackend();
bool HasBackend();

// Entry points for backends, UI thread only.
// Delivers posted messages and paints windows with invalid areas; returns true if anything ran.
bool DispatchPending();
// Input from the desktop: queued like posted messages and offered to PreTranslateMessage.
// Returns true when a PreTranslateMessage swallowed it: the desktop must then not hand the same
// event on (a browser view inside the window never sees it).
bool DeliverInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// What pre-translation made of a key: kept from everyone; handed on to a browser control (the
// window offered it to the control's accelerators, IOleInPlaceActiveObject::TranslateAccelerator);
// or passed by, for the focused window's ordinary handling only. Only a key handed on may act as a
// browser accelerator: the keys a window passes by (Backspace in the access page, F5 in the game
// window) must not, or the window could not hold the browser's shortcuts back.
enum class KeyFate { Passed, Kept, HandedOn };
KeyFate KeyFateOf(bool swallowed, bool handedOn);
// DeliverInput for a key, with the key's fate.
KeyFate DeliverKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The desktop moved, resized, showed or hid a window by itself (window manager, user drag).
// `rect` is in screen coordinates for a top-level, in its parent's client coordinates for a child.
void NotifyMoved(HWND hwnd, const RECT& rect);
// How the desktop shows a window it showed: minimised and maximised are apart, since a maximised
// window that is minimised comes back maximised.
struct ShownState {
  bool minimized = false;
  bool maximized = false;
};
void NotifyShown(HWND hwnd, ShownState state);
// A timer fired.
void FireTimer(HWND hwnd, UINT_PTR id);
// The window manager asked to close a window.
void NotifyCloseRequest(HWND hwnd);

}  // namespace platform
