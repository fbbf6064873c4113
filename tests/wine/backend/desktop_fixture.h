#pragma once
// What the backend's desktop tests share: the backend installed once for the program, a probe
// window that records what reaches it, surfaces filled with one colour, the loop run for a while,
// and reads of the real screen.
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backend.h"
#include "platform/draw.h"
#include "platform/window.h"

namespace backend_test {

// A window of the core that keeps the messages it was given.
class ProbeWnd : public platform::CWnd {
 public:
  std::vector<platform::MSG> seen;
  std::function<void(platform::Surface&)> paint;  // what OnPaint draws (nothing when empty)

  platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;
  void OnPaint() override;
  // How many messages `msg` arrived.
  int Count(platform::UINT msg) const;
  const platform::MSG* Last(platform::UINT msg) const;
};

// Runs the backend's loop until `done` holds or `timeoutMs` passed; returns `done()`.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 3000);
// Runs the backend's loop for `ms` milliseconds.
void RunFor(int ms);

// Premultiplied ARGB pixels into a surface: all `color`, the rectangle `hole` (if any) `holeColor`.
void Fill(platform::Surface& s, std::uint32_t color, const platform::RECT& hole = {}, std::uint32_t holeColor = 0);

// The colour on the real screen at a desktop point, as 0xRRGGBB.
std::uint32_t ScreenPixel(int x, int y);

// The program's own path (for the tests that start it again as a second process).
std::wstring ProgramPath();

}  // namespace backend_test
