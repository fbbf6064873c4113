// Tooltips on the headless desktop: recorded per owner so that tests can read text and visibility.
#include "platform/headless.h"

namespace platform::headless {

void HeadlessBackend::ShowTooltip(HWND owner, const std::wstring& text, bool visible) {
  TooltipView& tip = tooltips[owner];
  tip.text = text;
  if (visible && !tip.visible) ++tip.shows;
  tip.visible = visible;
  if (visible) tip.at = cursorPos;
}

}  // namespace platform::headless
