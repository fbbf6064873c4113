#pragma once
// A window font as controls take it with WM_SETFONT: created from a face name and a size in
// tenths of a point (at 96 pixels per inch), handed over as the message's wParam.
#include <memory>
#include <string>

#include "platform/draw.h"

namespace platform {

class CFont {
 public:
  // 100 is 10 points. False when the size is not positive.
  BOOL CreatePointFont(int pointTenths, const std::wstring& faceName);
  // The value WM_SETFONT carries; 0 before creation. Valid while this object lives.
  WPARAM Handle() const { return reinterpret_cast<WPARAM>(font_.get()); }
  const Font* Get() const { return font_.get(); }
  // The font a WM_SETFONT wParam stands for (null for 0).
  static const Font* FromHandle(WPARAM handle) { return reinterpret_cast<const Font*>(handle); }

 private:
  std::unique_ptr<Font> font_;
};

}  // namespace platform
