// The launcher's full redraw (a fresh 1060 x 662 picture, background and six sprites, pushed to
// the window) against one plain Cairo paint of a surface of the same size, in the same run.
#include <benchmark/benchmark.h>
#include <cairo.h>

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

void BM_CairoPaint1060x662(benchmark::State& state) {
  for (auto _ : state) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1060, 662);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.3, 1.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
    cairo_surface_destroy(s);
  }
}
BENCHMARK(BM_CairoPaint1060x662)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
