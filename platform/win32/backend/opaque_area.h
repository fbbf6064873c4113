#pragma once
// The part of a picture that is not fully transparent, as rectangles in bands from top to bottom
// (each band's rectangles left to right, bands never overlapping): what a layered window's input
// shape is made of. Plain logic.
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform::win32 {

// `pixels`: `height` rows of `width` 32-bit pixels whose top byte is alpha, `stride` bytes apart.
std::vector<RECT> OpaqueArea(const std::uint8_t* pixels, int width, int height, int stride);

}  // namespace platform::win32
