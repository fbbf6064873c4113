#pragma once
// The yardstick of the redraw benchmarks: one plain Cairo paint of a fresh surface the size of
// the launcher's picture.
#include <benchmark/benchmark.h>
#include <cairo.h>

inline void BM_CairoPaint1060x662(benchmark::State& state) {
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
