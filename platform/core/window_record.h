#pragma once
// The core's per-window bookkeeping and the process-wide window table.
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/window.h"

namespace platform {

// A window's drawing surface, shared with worker threads that draw on the window directly.
struct WindowSurface {
  std::mutex mutex;
  std::unique_ptr<Surface> surface;
  bool layered = false;
};

struct WindowRecord {
  HWND hwnd = nullptr;
  CWnd* wnd = nullptr;
  HWND parent = nullptr;
  HWND owner = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT id = 0;
  RECT rect{};        // screen coordinates for top-levels, parent-client coordinates for children
  RECT normalRect{};  // the rectangle before maximising
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool enabled = true;
  // Read by workers under the table's lock (SurfaceOf, IsLive): set only by MarkDestroying.
  bool destroying = false;
  SIZE minTrack{};  // the smallest size a user drag may give the window (top-levels)
  std::wstring title;
  // `invalid`: a WM_PAINT is owed. `updateRegion`: where the next paint draws, as disjoint
  // rectangles in client coordinates (a surface made afresh adds the whole window to it).
  bool invalid = false;
  std::vector<RECT> updateRegion;
  std::set<UINT_PTR> timers;
  std::set<int> hotKeys;
  std::shared_ptr<WindowSurface> surface = std::make_shared<WindowSurface>();
};

// All functions below are for the UI thread unless stated otherwise.
WindowRecord* FindRecord(HWND hwnd);
WindowRecord& NewRecord(CWnd* wnd);
void RemoveRecord(HWND hwnd);
// The window's destruction has begun: from here on it is not live, for workers too.
void MarkDestroying(HWND hwnd);
// Handles of every window, in creation order.
std::vector<HWND> AllWindows();
// Thread-safe: the surface of a live window, or null.
std::shared_ptr<WindowSurface> SurfaceOf(HWND hwnd);
bool IsLive(HWND hwnd);  // thread-safe
bool OnUiThread();
void SetUiThread();

}  // namespace platform
