#pragma once
// What a picture's alpha says, for the backends that show layered windows. Plain logic.
// Pictures are `height` rows of `width` 32-bit pixels whose top byte is alpha, `stride` bytes
// apart.
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform {

// The pixels whose alpha is above 0 (the faintest counts), as rectangles in bands from top to
// bottom: each band's rectangles left to right, rows with the same runs merged into one band, no
// two rectangles overlapping. What a layered window's input shape is made of.
std::vector<RECT> OpaqueArea(const std::uint8_t* pixels, int width, int height, int stride);

// Whether any of `width` pixels differs in alpha between rows `a` and `b`.
bool AlphaDiffers(const std::uint8_t* a, const std::uint8_t* b, int width);

}  // namespace platform
