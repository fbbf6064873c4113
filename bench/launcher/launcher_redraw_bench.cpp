// The launcher's full redraw (a fresh 1060 x 662 picture, background and six sprites, pushed to
// the window) against one plain Cairo paint of a surface of the same size, in the same run.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "cairo_paint_baseline.h"
#include "platform/headless.h"
#include "shell/main_wnd.h"

namespace {

CMainWnd* Launcher() {
  static CMainWnd* wnd = [] {
    platform::headless::Install();
    auto* w = new CMainWnd(StartMode::Normal);
    w->ShowWindow(platform::SW_SHOW);
    return w;
  }();
  return wnd;
}

void BM_LauncherRedraw(benchmark::State& state) {
  CMainWnd* wnd = Launcher();
  for (auto _ : state) wnd->RedrawLauncher();
}
BENCHMARK(BM_LauncherRedraw)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_CairoPaint1060x662)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
