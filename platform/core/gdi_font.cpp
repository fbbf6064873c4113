#include "platform/gdi_font.h"

namespace platform {

BOOL CFont::CreatePointFont(int pointTenths, const std::wstring& faceName) {
  if (pointTenths <= 0) return FALSE;
  // Points to pixels at 96 pixels per inch, rounded as the platform rounds font heights.
  const float pixels = static_cast<float>(static_cast<int>(pointTenths * 96 / 72.0f / 10.0f + 0.5f));
  font_ = std::make_unique<Font>(FontFamily(faceName), pixels);
  return TRUE;
}

}  // namespace platform
