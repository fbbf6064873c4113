// Shared drawing helpers of skingen.
#include "skin.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace skin {

// ---------------------------------------------------------------- colours
Col rgb(uint32_t hex, double a) {
    return Col{((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, a};
}
Col mix(Col x, Col y, double t) {
    return Col{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
               x.a + (y.a - x.a) * t};
}
Col withA(Col c, double a) {
    c.a = a;
    return c;
}
void src(cairo_t* cr, Col c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// ---------------------------------------------------------------- surfaces
cairo_surface_t* newSurface(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "skingen: cannot create %dx%d surface\n", w, h);
        std::exit(1);
    }
    return s;
}

void savePng(cairo_surface_t* s, const std::string& dir, const std::string& name) {
    cairo_surface_flush(s);
    std::string path = dir + "/" + name;
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::printf("  %-16s %4d x %-4d\n", name.c_str(), cairo_image_surface_get_width(s),
                cairo_image_surface_get_height(s));
}

// Moving-average box blur of one axis, done in place on `d` (four floats per pixel, row-major,
// `w`*`h` pixels). Each row or column is first copied into `line`, because the sums read later
// must see the values from before this pass, not ones already overwritten. Samples outside the
// line count as zero, but the divisor is always 2r+1, so edges fade toward transparent. Example:
// r=1 and a line of 3,6,9,12 becomes 3,6,9,7, because the last window is (9+12+0)/3.
static void boxPass(std::vector<float>& d, int w, int h, int r, bool horizontal) {
    std::vector<float> line;
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    line.resize(static_cast<size_t>(n) * 4);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float* {
            // Horizontal passes walk along row `l`. Vertical passes step down column `l` one full
            // row (`w` pixels) at a time.
            size_t idx = horizontal ? (static_cast<size_t>(l) * w + i) : (static_cast<size_t>(i) * w + l);
            return &d[idx * 4];
        };
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c) line[static_cast<size_t>(i) * 4 + c] = at(i)[c];
        // Seeds the running sum with the window for i=0, which is [-r, r]. Only indices 0..r fall
        // inside the line.
        float acc[4] = {0, 0, 0, 0};
        // window [i-r, i+r], zero outside
        for (int i = -r; i <= r; ++i)
            if (i >= 0 && i < n)
                for (int c = 0; c < 4; ++c) acc[c] += line[static_cast<size_t>(i) * 4 + c];
        const float inv = 1.0f / (2 * r + 1);
        for (int i = 0; i < n; ++i) {
            float* p = at(i);
            for (int c = 0; c < 4; ++c) p[c] = acc[c] * inv;
            // Slides the window one step: after writing pixel i, the sample entering on the right
            // is added and the one leaving on the left is removed. Each pass therefore costs O(n)
            // per line whatever r is.
            int add = i + r + 1, sub = i - r;
            for (int c = 0; c < 4; ++c) {
                if (add < n) acc[c] += line[static_cast<size_t>(add) * 4 + c];
                if (sub >= 0) acc[c] -= line[static_cast<size_t>(sub) * 4 + c];
            }
        }
    }
}

// Blurs `s` in place. A radius of zero or less does nothing. Cairo's ARGB32 pixels are
// native-endian 32-bit words with alpha in the top byte and premultiplied colour. So p[0] is alpha
// and p[1..3] are r, g, b, and averaging premultiplied values keeps colour weighted by coverage.
// The flush before reading and the mark_dirty after writing are needed because the pixels are
// accessed behind cairo's back.
void blur(cairo_surface_t* s, double radius) {
    if (radius <= 0) return;
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* px = cairo_image_surface_get_data(s);
    std::vector<float> d(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are addressed through `stride`, which can be larger than w*4.
            uint32_t v = *reinterpret_cast<uint32_t*>(px + y * stride + x * 4);
            float* p = &d[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = (v >> 24) & 0xFF;
            p[1] = (v >> 16) & 0xFF;
            p[2] = (v >> 8) & 0xFF;
            p[3] = v & 0xFF;
        }
    // three box passes of radius r approximate a Gaussian of sigma ~ r.
    const int r = std::max(1, static_cast<int>(std::lround(radius)));
    // Each of the three rounds blurs rows and then columns. The radius is rounded and kept at
    // least 1, so 1.5 gives 2 and 0.3 gives 1.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(d, w, h, r, true);
        boxPass(d, w, h, r, false);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = &d[(static_cast<size_t>(y) * w + x) * 4];
            // Alpha is clamped to 0..255 and each colour channel to 0..alpha. This keeps the
            // premultiplied rule that no colour byte exceeds its alpha, even after float rounding.
            uint32_t a = static_cast<uint32_t>(std::clamp(std::lround(p[0]), 0L, 255L));
            uint32_t rr = static_cast<uint32_t>(std::clamp(std::lround(p[1]), 0L, static_cast<long>(a)));
            uint32_t g = static_cast<uint32_t>(std::clamp(std::lround(p[2]), 0L, static_cast<long>(a)));
            uint32_t b = static_cast<uint32_t>(std::clamp(std::lround(p[3]), 0L, static_cast<long>(a)));
            *reinterpret_cast<uint32_t*>(px + y * stride + x * 4) = (a << 24) | (rr << 16) | (g << 8) | b;
        }
    cairo_surface_mark_dirty(s);
}

// Zeroes every channel of any pixel whose alpha is at or below `threshold`. A negative threshold
// clears nothing, and 255 or more clears the whole surface.
void clearFaintAlpha(cairo_surface_t* s, int threshold) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* px = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t* v = reinterpret_cast<uint32_t*>(px + y * stride + x * 4);
            if (static_cast<int>((*v >> 24) & 0xFF) <= threshold) *v = 0;
        }
    cairo_surface_mark_dirty(s);
}

// Composites `s` over an opaque fill of `c`, whose alpha is forced to 1, then copies the result
// back with the SOURCE operator. That operator replaces pixels instead of blending, so `s` ends
// fully opaque. The temporary surface is needed because painting `c` straight onto `s` would cover
// its content.
void flattenOver(cairo_surface_t* s, Col c) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_surface_t* tmp = newSurface(w, h);
    cairo_t* cr = cairo_create(tmp);
    src(cr, withA(c, 1));
    cairo_paint(cr);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, tmp, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(tmp);
}

// ---------------------------------------------------------------- paths & paints
void rrect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side, so an oversized radius gives a pill or
    // circle. For example, w=40, h=10, r=8 uses r=5. The corners are traced clockwise from the
    // top-right in a new sub-path, so the outline never joins a previous current point.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// `stops` is iterated as (offset, colour) pairs and added in the given order.
static void addStops(cairo_pattern_t* p, Stops stops) {
    for (auto& [o, c] : stops) cairo_pattern_add_color_stop_rgba(p, o, c.r, c.g, c.b, c.a);
}
// Returns a new pattern reference that the caller owns. setGrad is the usual way to hand it over
// and release it.
cairo_pattern_t* linGrad(double x0, double y0, double x1, double y1, Stops stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    return p;
}
// Both circles share the centre, so the colour runs outward from radius r0 to radius r1.
cairo_pattern_t* radGrad(double cx, double cy, double r0, double r1, Stops stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    addStops(p, stops);
    return p;
}
// The context keeps its own reference to the source, so dropping the caller's reference here
// leaves the pattern alive only through `cr`. The pattern `p` must not be used after this call.
void setGrad(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Runs `shape` on a fresh context over a transparent `w`×`h` layer, blurs the layer, and paints it
// at the user-space origin of `cr`. `times` sets the strength: whole units become full paints and
// the remainder becomes one paint with that alpha. For example, 2.4 gives two full paints plus one
// at alpha 0.4. Remainders of 0.01 or less are dropped. save/restore leaves the source of `cr` as
// it was before the call.
void glowLayer(cairo_t* cr, int w, int h, double radius, double times,
               const std::function<void(cairo_t*)>& shape) {
    cairo_surface_t* layer = newSurface(w, h);
    cairo_t* lc = cairo_create(layer);
    shape(lc);
    cairo_destroy(lc);
    blur(layer, radius);
    cairo_save(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    while (times >= 1.0) {
        cairo_paint(cr);
        times -= 1.0;
    }
    if (times > 0.01) cairo_paint_with_alpha(cr, times);
    cairo_restore(cr);
    cairo_surface_destroy(layer);
}

// Deterministic hash of a lattice point and seed, giving a value in [0,1]. Unsigned arithmetic
// wraps modulo 2^32, so large coordinates and seeds are well defined. Only the low 24 bits are
// kept and divided by their maximum.
static double hash2(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}
// Value noise: it hashes the four corners of the integer cell holding (x,y) and blends them
// bilinearly with smoothstep weights t²(3−2t). The result stays within [0,1] and equals the corner
// hash at integer points. Using floor keeps negative inputs right: x=-0.25 gives xi=-1 and
// fx=0.75. For fx=0.5 the weight is u=0.25·2=0.5.
double noise2(double x, double y, int seed) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = x - xi, fy = y - yi;
    auto s = [](double t) { return t * t * (3 - 2 * t); };
    double a = hash2(xi, yi, seed), b = hash2(xi + 1, yi, seed);
    double c = hash2(xi, yi + 1, seed), d = hash2(xi + 1, yi + 1, seed);
    double u = s(fx), v = s(fy);
    // This is lerp(lerp(a,b,u), lerp(c,d,u), v).
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}
// Sums octaves with halving amplitude and frequency multiplied by 2.03 each step, each octave on
// its own seed (seed + i·101). It divides by the total amplitude, so the result stays in [0,1].
// Three octaves use weights 0.5, 0.25 and 0.125, which sum to 0.875. `octaves` must be at least 1;
// with zero the return is 0/0.
double fbm(double x, double y, int octaves, int seed) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * noise2(x, y, seed + i * 101);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

// ---------------------------------------------------------------- text
static PangoLayout* makeLayout(cairo_t* cr, const std::string& utf8, const Font& f) {
    // Returns a layout that the caller must g_object_unref. Hinting is turned off and antialiasing
    // set to grey so glyph outlines are not snapped to the pixel grid.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), fo);
    // The layout must be told its context changed, or it keeps the font options it had before.
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(fo);
    PangoFontDescription* d = pango_font_description_from_string(f.family);
    // The size is absolute, in pixels of user space, converted to Pango units.
    pango_font_description_set_absolute_size(d, f.px * PANGO_SCALE);
    pango_font_description_set_weight(d, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    if (f.spacing != 0) {
        PangoAttrList* al = pango_attr_list_new();
        // Letter spacing is given in pixels and converted to Pango units. An attribute list is
        // attached only when spacing is nonzero.
        pango_attr_list_insert(al, pango_attr_letter_spacing_new(static_cast<int>(f.spacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, al);
        pango_attr_list_unref(al);
    }
    pango_layout_set_text(layout, utf8.c_str(), -1);
    return layout;
}

// Appends the text outline to the current path of `cr` without clearing it, so callers start a new
// path first. It centres on the ink box (the painted glyph area) rather than the logical box.
// Example: ink x=1, y=3, w=40, h=12 centred at (100,50) gives move_to(79,41).
void textPath(cairo_t* cr, const std::string& utf8, const Font& f, double cx, double cy) {
    PangoLayout* layout = makeLayout(cr, utf8, f);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    double ix = ink.x / double(PANGO_SCALE), iy = ink.y / double(PANGO_SCALE);
    double iw = ink.width / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
    // trailing letter spacing is not ink; centre on ink horizontally, on ink vertically
    cairo_move_to(cr, cx - (ix + iw / 2), cy - (iy + ih / 2));
    pango_cairo_layout_path(cr, layout);
    g_object_unref(layout);
}

// Places the layout origin (its top-left) at (x,y) with no centring.
void textPathAt(cairo_t* cr, const std::string& utf8, const Font& f, double x, double y) {
    PangoLayout* layout = makeLayout(cr, utf8, f);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    g_object_unref(layout);
}

// A throwaway 1×1 surface is created only because a layout needs a cairo context. The returned ink
// width leaves out trailing letter spacing.
double textWidth(const std::string& utf8, const Font& f) {
    cairo_surface_t* s = newSurface(1, 1);
    cairo_t* cr = cairo_create(s);
    PangoLayout* layout = makeLayout(cr, utf8, f);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return ink.width / double(PANGO_SCALE);
}

// ---------------------------------------------------------------- widgets
namespace {
// Rim gradient ends, three body stops, and the glow colour used by the hover effects.
struct PlaqueColours {
    Col rimTop, rimBottom, bodyTop, bodyMid, bodyBottom, glow;
};
// Ember has its own table for the three states. Any other theme, or an Ember state not listed,
// reaches the second switch, where Pressed shares the default branch.
PlaqueColours plaqueColours(Theme th, St st) {
    using namespace pal;
    if (th == Theme::Ember) {
        switch (st) {
            case St::Normal:
                return {goldLight, goldDark, rgb(0x8a3a14), rgb(0x5c1e0a), rgb(0x2e0c04), ember};
            case St::Hover:
                return {cream, gold, rgb(0xc8602a), rgb(0x8a3210), rgb(0x4a1406), rgb(0xffb060)};
            case St::Pressed:
                return {goldDark, gold, rgb(0x2a0a04), rgb(0x4a1608), rgb(0x5c1e0a), ember};
        }
    }
    switch (st) {
        case St::Normal:
            return {mix(goldLight, gold, 0.3), goldDark, rgb(0x24594c), rgb(0x133a31), rgb(0x0a211c), glow};
        case St::Hover:
            return {cream, gold, rgb(0x3f9a80), rgb(0x21604f), rgb(0x10372e), glow};
        case St::Pressed:
        default:
            return {goldDark, mix(gold, goldDark, 0.3), rgb(0x06140f), rgb(0x0c2620), rgb(0x133a31), glow};
    }
}
}  // namespace

// Draws its layers in order, each inset a little further, so the earlier layer shows as a ring.
// First an optional hover glow, then a dark outline at full size. The gold rim sits 0.5 px in and
// the body 1.5 px in, so a 0.5 px outline and a 1 px rim stay visible. Gradients are vertical, so
// only their y values matter.
void plaque(cairo_t* cr, double x, double y, double w, double h, double r, St st, Theme th) {
    PlaqueColours c = plaqueColours(th, st);
    cairo_save(cr);
    if (st == St::Hover) {
        // soft outer glow hugging the plaque
        cairo_surface_t* target = cairo_get_target(cr);
        // The glow layer spans the whole target. Only the translation part of the current matrix
        // is copied into the glow context, so any scale or rotation is ignored there.
        int tw = cairo_image_surface_get_width(target), tht = cairo_image_surface_get_height(target);
        double mx, my;
        {
            cairo_matrix_t m;
            cairo_get_matrix(cr, &m);
            mx = m.x0;
            my = m.y0;
        }
        glowLayer(cr, tw, tht, 1.5, 2.4, [&](cairo_t* g) {
            cairo_translate(g, mx, my);
            rrect(g, x - 1, y - 1, w + 2, h + 2, r + 1);
            src(g, withA(c.glow, 0.95));
            cairo_fill(g);
        });
    }
    // dark outline for separation from whatever lies behind
    rrect(cr, x, y, w, h, r);
    src(cr, withA(pal::ink, 0.85));
    cairo_fill(cr);
    // gold rim
    rrect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r - 0.5);
    setGrad(cr, linGrad(0, y, 0, y + h, {{0, c.rimTop}, {0.5, mix(c.rimTop, c.rimBottom, 0.6)}, {1, c.rimBottom}}));
    cairo_fill(cr);
    // body
    rrect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.5, r - 1.5));
    setGrad(cr, linGrad(0, y + 1.5, 0, y + h - 1.5, {{0, c.bodyTop}, {0.48, c.bodyMid}, {1, c.bodyBottom}}));
    cairo_fill_preserve(cr);
    // The body path is reused as a clip, so the shadow and highlights below stay inside the body
    // even though some use plain rectangles.
    cairo_clip(cr);
    if (st == St::Pressed) {
        // inner shadow along the top
        cairo_rectangle(cr, x, y, w, h);
        // Shadow depth is min(6, h/3): h=24 gives 6 and h=12 gives 4.
        setGrad(cr, linGrad(0, y + 1.5, 0, y + 1.5 + std::min(6.0, h / 3), {{0, withA(pal::ink, 0.75)}, {1, withA(pal::ink, 0)}}));
        cairo_fill(cr);
    } else {
        // glassy highlight on the upper half
        rrect(cr, x + 2, y + 2, w - 4, (h - 4) * 0.48, std::max(0.5, r - 2));
        double a = st == St::Hover ? 0.28 : 0.16;
        setGrad(cr, linGrad(0, y + 2, 0, y + 2 + (h - 4) * 0.48, {{0, rgb(0xffffff, a)}, {1, rgb(0xffffff, a * 0.15)}}));
        cairo_fill(cr);
        // faint bottom reflection
        cairo_rectangle(cr, x, y + h - 4, w, 3);
        setGrad(cr, linGrad(0, y + h - 5, 0, y + h - 1.5, {{0, withA(c.glow, 0)}, {1, withA(c.glow, st == St::Hover ? 0.35 : 0.12)}}));
        cairo_fill(cr);
    }
    // Restoring drops the clip, so the hover ring below is stroked unclipped and straddles the
    // body edge.
    cairo_restore(cr);
    if (st == St::Hover) {
        // bright inner ring
        rrect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.5, r - 1.5));
        src(cr, withA(c.glow, 0.55));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

// Pressed text drops 1 px. `top` and `bottom` span one font size around the centre and anchor the
// fill gradient. `th` affects only the hover glow colour.
void label(cairo_t* cr, const std::string& text, const Font& f, double cx, double cy, St st, Theme th) {
    if (st == St::Pressed) cy += 1;
    const double top = cy - f.px * 0.5, bottom = cy + f.px * 0.5;
    // drop shadow
    cairo_save(cr);
    // textPath appends to the path, so any leftover path is cleared first.
    cairo_new_path(cr);
    textPath(cr, text, f, cx, cy + 1);
    src(cr, withA(pal::ink, 0.85));
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroking with round joins and then filling gives a slightly bolder dark silhouette 1 px
    // below the text. save/restore puts the line settings back afterwards.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    if (st == St::Hover) {
        cairo_surface_t* target = cairo_get_target(cr);
        int tw = cairo_image_surface_get_width(target), tht = cairo_image_surface_get_height(target);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        glowLayer(cr, tw, tht, 1.5, 1.0, [&](cairo_t* g) {
            cairo_translate(g, m.x0, m.y0);
            textPath(g, text, f, cx, cy);
            src(g, th == Theme::Ember ? rgb(0xffd27a, 0.9) : rgb(0xfff2c0, 0.75));
            cairo_fill(g);
        });
    }
    cairo_new_path(cr);
    textPath(cr, text, f, cx, cy);
    switch (st) {
        case St::Normal:
            setGrad(cr, linGrad(0, top, 0, bottom, {{0, pal::goldLight}, {0.55, mix(pal::goldLight, pal::gold, 0.7)}, {1, pal::gold}}));
            break;
        case St::Hover:
            setGrad(cr, linGrad(0, top, 0, bottom, {{0, rgb(0xffffff)}, {0.5, pal::cream}, {1, pal::goldLight}}));
            break;
        case St::Pressed:
            setGrad(cr, linGrad(0, top, 0, bottom, {{0, mix(pal::gold, pal::goldLight, 0.3)}, {1, pal::goldDark}}));
            break;
    }
    cairo_fill(cr);
}

void textButton(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
                double fontPx, St st, double inset, Theme th) {
    // The plaque is inset by `inset` on every side, with corner radius min(5, inner height/2.6).
    // For example, h=30 and inset=2 give 26/2.6=10, capped to 5. The label is centred on the full
    // rectangle.
    plaque(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::min(5.0, (h - 2 * inset) / 2.6), st, th);
    Font f;
    f.px = fontPx;
    f.bold = true;
    // size() counts UTF-8 bytes, and common CJK characters take 3 bytes each. So up to three such
    // characters get 1.0 px spacing and longer strings get 0.3.
    f.spacing = text.size() <= 9 ? 1.0 : 0.3;  // a little air between 2-3 hanzi
    label(cr, text, f, x + w / 2, y + h / 2, st, th);
}

// Only builds the path; the caller strokes it. The glyph fits in an `s`×`s` square centred on
// (cx,cy). Line width, round caps and round joins are left set on `cr`.
void drawGlyph(cairo_t* cr, Glyph g, double cx, double cy, double s, double lw) {
    cairo_set_line_width(cr, lw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double h = s / 2;
    switch (g) {
        case Glyph::Close:
            cairo_move_to(cr, cx - h, cy - h);
            cairo_line_to(cr, cx + h, cy + h);
            cairo_move_to(cr, cx + h, cy - h);
            cairo_line_to(cr, cx - h, cy + h);
            break;
        case Glyph::Minimise:
            cairo_move_to(cr, cx - h, cy + h * 0.55);
            cairo_line_to(cr, cx + h, cy + h * 0.55);
            break;
        case Glyph::Maximise:
            cairo_rectangle(cr, cx - h, cy - h, s, s);
            // A second line just below the top edge thickens the window's title bar.
            cairo_move_to(cr, cx - h, cy - h + lw * 0.9);
            cairo_line_to(cr, cx + h, cy - h + lw * 0.9);
            break;
        case Glyph::Restore: {
            // The front square has side q in the lower-left corner. The rear square shows only its
            // top and right edges, shifted up and right by o. For example, s=10 gives q=7.2 and
            // o=2.8.
            double q = s * 0.72, o = s - q;
            cairo_rectangle(cr, cx - h, cy - h + o, q, q);
            cairo_move_to(cr, cx - h + o, cy - h + o);
            cairo_line_to(cr, cx - h + o, cy - h);
            cairo_line_to(cr, cx + h, cy - h);
            cairo_line_to(cr, cx + h, cy - h + q);
            cairo_line_to(cr, cx - h + q, cy - h + q);
            break;
        }
    }
}

// `size` is the square cell. The body is inset 2.5 px when size is at least 28, otherwise 2.0,
// giving side `bs`. It is a circle when `round`, else a rounded square of radius max(3, 0.22·bs).
// For size 28 this gives bs=23, ring=2.2 and line width 2.4. `danger` changes only colours.
void gemButton(cairo_t* cr, double x, double y, double size, St st, Glyph g, bool round, bool danger) {
    const double cx = x + size / 2, cy = y + size / 2;
    const double inset = size >= 28 ? 2.5 : 2.0;
    const double bx = x + inset, by = y + inset, bs = size - 2 * inset;
    const double rr = round ? bs / 2 : std::max(3.0, bs * 0.22);
    // Grows the outline outward by `grow` around the same centre; a negative value shrinks it.
    auto shape = [&](cairo_t* c, double grow) {
        if (round) {
            cairo_new_sub_path(c);
            cairo_arc(c, cx, cy, bs / 2 + grow, 0, 2 * M_PI);
        } else {
            rrect(c, bx - grow, by - grow, bs + 2 * grow, bs + 2 * grow, rr + grow);
        }
    };
    const Col hoverGlow = danger ? rgb(0xff7a4a) : pal::glow;
    if (st == St::Hover) {
        cairo_surface_t* target = cairo_get_target(cr);
        int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        glowLayer(cr, tw, th, 1.6, 1.8, [&](cairo_t* gc) {
            cairo_translate(gc, m.x0, m.y0);
            shape(gc, 0.6);
            src(gc, withA(hoverGlow, 1.0));
            cairo_fill(gc);
        });
    }
    // outer dark edge + gold ring
    shape(cr, 0.6);
    src(cr, withA(pal::ink, 0.9));
    cairo_fill(cr);
    shape(cr, 0);
    Col r0 = st == St::Hover ? pal::cream : pal::goldLight;
    Col r1 = st == St::Pressed ? pal::goldDark : pal::gold;
    // The diagonal gradient crosses the cell corner to corner. The close stops at 0.45 and 0.55
    // make a narrow darker band, and pressed ends on gold instead of `r0`.
    setGrad(cr, linGrad(x, y, x + size, y + size, {{0, r0}, {0.45, r1}, {0.55, mix(r1, pal::goldDark, 0.5)}, {1, st == St::Pressed ? pal::gold : r0}}));
    cairo_fill(cr);
    // core
    const double ring = size >= 28 ? 2.2 : 1.6;
    cairo_save(cr);
    shape(cr, -ring);
    Col c0, c1;
    if (st == St::Normal) {
        c0 = danger ? rgb(0x3a6a5c) : rgb(0x2e6a5a);
        c1 = rgb(0x08201b);
    } else if (st == St::Hover) {
        c0 = danger ? rgb(0xe8704a) : rgb(0x5fd0ac);
        c1 = danger ? rgb(0x5a140a) : rgb(0x0f4a3c);
    } else {
        c0 = rgb(0x020806);
        c1 = danger ? rgb(0x3a1008) : rgb(0x0e3229);
    }
    // The radial centre sits 0.28·bs above the middle, so the core is lit from above.
    setGrad(cr, radGrad(cx, cy - bs * 0.28, bs * 0.05, bs * 0.75, {{0, c0}, {1, c1}}));
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    if (st != St::Pressed) {
        // glass highlight
        cairo_new_path(cr);
        // The unit circle is built under a scale, and the path keeps its device-space shape after
        // restore. This yields an ellipse with semi-axes 0.36·bs and 0.22·bs, while the gradient
        // uses unscaled coordinates.
        cairo_save(cr);
        cairo_translate(cr, cx, by + bs * 0.30);
        cairo_scale(cr, bs * 0.36, bs * 0.22);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setGrad(cr, linGrad(0, by, 0, by + bs * 0.52, {{0, rgb(0xffffff, st == St::Hover ? 0.45 : 0.28)}, {1, rgb(0xffffff, 0)}}));
        cairo_fill(cr);
    } else {
        // Under the core clip only the inner half of this 2.4 px stroke shows, giving a 1.2 px
        // inner shadow.
        shape(cr, -ring);
        src(cr, withA(pal::ink, 0.8));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    }
    // Drops the core clip so the glyph is not clipped.
    cairo_restore(cr);
    // glyph
    const double gs = bs * (round ? 0.36 : 0.40);
    const double lw = size >= 28 ? 2.4 : 1.9;
    const double off = st == St::Pressed ? 0.8 : 0;
    cairo_new_path(cr);
    // Dark shadow pass: 0.8 px lower and 0.6 px wider than the glyph itself.
    drawGlyph(cr, g, cx, cy + 0.8 + off, gs, lw + 0.6);
    src(cr, withA(pal::ink, 0.75));
    cairo_stroke(cr);
    if (st == St::Hover) {
        cairo_surface_t* target = cairo_get_target(cr);
        int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        glowLayer(cr, tw, th, 1.2, 1.0, [&](cairo_t* gc) {
            cairo_translate(gc, m.x0, m.y0);
            drawGlyph(gc, g, cx, cy, gs, lw + 1);
            src(gc, rgb(0xffffff, 0.9));
            cairo_stroke(gc);
        });
    }
    // The pressed offset shifts the glyph and its shadow down together.
    drawGlyph(cr, g, cx, cy + off, gs, lw);
    if (st == St::Hover)
        src(cr, rgb(0xffffff));
    else if (st == St::Pressed)
        src(cr, mix(pal::gold, pal::goldDark, 0.3));
    else
        src(cr, pal::goldLight);
    cairo_stroke(cr);
}

}  // namespace skin
