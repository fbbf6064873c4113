// The launcher's full redraw on the desktop backend (needs an X display): the picture composed
// and pushed to the real window, and GTK's drawing of it, against one plain Cairo paint of a
// surface of the same size, in the same run. Two cases: a redraw that changes nothing (a mouse
// move over the window away from the buttons) and one that changes a link's frame (hover).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "cairo_paint_baseline.h"
#include "platform/backend.h"
#include "platform/gtk_backend.h"
#include "shell/main_wnd.h"

namespace {

CMainWnd* g_launcher = nullptr;

void Drain() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void BM_DesktopRedrawUnchanged(benchmark::State& state) {
  for (auto _ : state) {
    g_launcher->RedrawLauncher();
    Drain();
  }
}
BENCHMARK(BM_DesktopRedrawUnchanged)->Unit(benchmark::kMicrosecond);

void BM_DesktopRedrawHover(benchmark::State& state) {
  int hover = 0;
  for (auto _ : state) {
    hover ^= 1;
    g_launcher->m_buttons.states[kBtnHome] = hover;
    g_launcher->RedrawLauncher();
    Drain();
  }
  g_launcher->m_buttons.states[kBtnHome] = 0;
}
BENCHMARK(BM_DesktopRedrawHover)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_CairoPaint1060x662)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  auto backend = platform::CreateGtkBackend(&argc, &argv);
  if (!backend) {
    std::fprintf(stderr, "launcher_redraw_desktop_bench: needs an X display\n");
    return 77;
  }
  platform::SetBackend(std::move(backend));
  g_launcher = new CMainWnd(StartMode::Hidden);  // a hidden start: the launcher alone, no web page
  g_launcher->ShowWindow(platform::SW_SHOW);
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < until) {
    Drain();
    g_usleep(10000);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
