#pragma once
// The inside of Surface and Image on Windows, for the files that draw on them.
#include <memory>
#include <optional>

#include "platform/draw.h"
#include "win32/draw/draw_internal.h"

namespace platform {

struct Surface::Impl {
  std::shared_ptr<draw::PixelBuffer> pixels;
  // Set while a window paints (see SetPaintArea): where drawing may reach.
  std::optional<draw::RectList> paintArea;
  // Before writing: pixels shared with a snapshot are copied first, so the snapshot stays as it
  // was. Sharing is only added or dropped by the thread that owns the surface (or under the lock
  // that guards it), so the count read here is settled.
  void Unshare();
};

struct Image::Impl {
  Impl() : pixels(1, 1) {}
  draw::PixelBuffer pixels;
};

}  // namespace platform
