// The short forms of DrawImage: the whole image, at its own size or scaled to a box.
#include "platform/draw.h"

namespace platform {

void Graphics::DrawImage(const Image& image, int x, int y) {
  DrawImage(image, RECT{x, y, x + image.GetWidth(), y + image.GetHeight()}, 0, 0, image.GetWidth(),
            image.GetHeight());
}

void Graphics::DrawImage(const Image& image, int x, int y, int w, int h) {
  DrawImage(image, RECT{x, y, x + w, y + h}, 0, 0, image.GetWidth(), image.GetHeight());
}

}  // namespace platform
