#pragma once
// A child window moved with the mouse inside its parent, as a child asked to move by its caption
// (WM_SYSCOMMAND SC_MOVE) is moved: the desktop's window manager only moves top-levels, so the
// backends run this drag themselves. The window follows the pointer until the button is released;
// the pointer counts only as far as the parent's client area reaches, so the point held never
// leaves the parent and the window cannot be lost outside it. Plain logic.
#include "platform/types.h"

namespace platform {

struct ChildDrag {
  HWND hwnd = nullptr;  // the child being moved; null when no drag runs
  RECT start{};         // its rectangle when the drag began, in the parent's client coordinates
  POINT grab{};         // the pointer then, in the parent's client coordinates
  SIZE parent{};        // the parent's client size
};

// The child's rectangle for the pointer at `pointer` (parent's client coordinates).
RECT ChildDragRect(const ChildDrag& drag, POINT pointer);

}  // namespace platform
