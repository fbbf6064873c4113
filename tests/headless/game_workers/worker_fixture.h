#pragma once
// A window for the workers to draw on, on the headless desktop, and a pump that lets worker
// threads' requests reach the user-interface thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "game/workers/cache_cleaner.h"
#include "platform/draw.h"
#include "platform/headless.h"
#include "platform/window.h"

// Logs the areas it is asked to paint.
class PaintLog : public platform::CWnd {
 public:
  std::vector<platform::RECT> painted;
  void OnPaint() override {
    platform::CPaintDC dc(this);
    painted.push_back(dc.m_rcPaint);
  }
  bool Painted(const platform::RECT& r) const {
    for (const platform::RECT& p : painted) {
      if (p.left <= r.left && p.top <= r.top && p.right >= r.right && p.bottom >= r.bottom) return true;
    }
    return false;
  }
};

// Runs the user-interface thread's queue until `done` holds or `limitMs` of real time passed.
inline bool PumpUntil(platform::headless::HeadlessBackend& desk, const std::function<bool()>& done,
                      unsigned limitMs = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    desk.Pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A clearing that does nothing but count its closing message: for tests that start many.
inline game_workers::CacheCleanerSteps QuickCleanerSteps(std::atomic<int>& reports) {
  game_workers::CacheCleanerSteps steps;
  steps.trimMemory = [] { return true; };
  steps.clearBrowserCache = [](std::function<void(bool)> done) { done(true); };
  steps.cacheFolder = [] { return std::wstring(); };
  steps.sweepFolder = [](const std::wstring&) {};
  steps.showMessage = [&reports](const std::wstring&, const std::wstring&) { ++reports; };
  steps.settleMs = 0;
  return steps;
}

// Lets worker threads run for a while, answering their requests meanwhile.
inline void PumpFor(platform::headless::HeadlessBackend& desk, unsigned ms) {
  PumpUntil(desk, [] { return false; }, ms);
}

// Whether the presented picture at (x, y) shows pixel (sx, sy) of one of `frames` frames of
// `image`, each `step` pixels apart (horizontally or vertically).
inline bool ShowsAFrame(platform::headless::HeadlessBackend& desk, platform::HWND hwnd, int x, int y,
                        const platform::Image& image, int sx, int sy, int frames, int stepX, int stepY) {
  platform::ARGB shown = desk.PixelAt(hwnd, x, y);
  for (int i = 0; i < frames; ++i) {
    if (shown == image.Pixel(sx + i * stepX, sy + i * stepY)) return true;
  }
  return false;
}
