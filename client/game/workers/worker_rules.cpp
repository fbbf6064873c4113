/*
 * Pure geometry, frame sequencing and the sweep's keep rule, all computed from the header's
 * constants.
 */
#include "worker_rules.h"

namespace game_workers {

int NextSpinnerFrame(int frame, bool cleaning) {
  int next = frame + 1;
  if (next < kSpinnerFrames) return next;
  // From frame 7 the next is 8, equal to kSpinnerFrames, so the result is 1 while cleaning and -1
  // otherwise; frame 0 therefore appears only on the first pass.
  return cleaning ? 1 : -1;
}

platform::RECT SpinnerSource(int frame) {
  // Frames lie side by side, so frame 3 spans x 48 to 64 and y 0 to 16.
  return platform::RECT{kSpinnerFrameSize * frame, 0, kSpinnerFrameSize * frame + kSpinnerFrameSize, kSpinnerFrameSize};
}

platform::RECT SpinnerDestination(const platform::RECT& button) {
  const int x = button.left + kSpinnerInset;
  const int y = button.top + kSpinnerInset;
  return platform::RECT{x, y, x + kSpinnerFrameSize, y + kSpinnerFrameSize};
}

platform::RECT ActivationSource(int frame) {
  const int top = kActivationFrameHeight * frame;
  return platform::RECT{0, top, kActivationFrameWidth, top + kActivationFrameHeight};
}

platform::RECT CaptionStrip(int windowWidth) { return platform::RECT{0, 0, windowWidth, 40}; }

bool IsKeptInSweep(std::wstring_view name) {
  constexpr std::wstring_view kKept = L"desktop.ini";
  if (name.size() != kKept.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    wchar_t c = name[i];
    // Only A to Z are folded, so "Desktop.INI" matches while any other character must equal the
    // lower-case name exactly.
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != kKept[i]) return false;
  }
  return true;
}

}  // namespace game_workers
