// Game window art: caption/frame background, logo, caption buttons,
// text buttons, activation animation, cleaning spinner, service button.
#include "skin.h"

#include <cmath>
#include <string>

namespace skin {

// Vertical profile of the caption bar (rows 0..39 of image 143), without the end borders.
Col captionColour(double y) {
    // Takes a fractional row and returns one of six flat edge colours or a blend between them, so
    // callers pass row + 0.5 and each integer row lands in exactly one band. For example, row 1
    // becomes 1.5, which falls in [1, 2) and gives the gold line; row 39 becomes 39.5 and gives
    // the dark outer edge.
    if (y < 1) return rgb(0x030806);
    if (y < 2) return rgb(0x8c6d30);
    if (y < 3) return rgb(0x3d6a5c);  // jade highlight under the gold line
    if (y >= 39) return rgb(0x030806);
    if (y >= 38) return rgb(0x9c7a36);
    if (y >= 37) return rgb(0x2b2410);
    // Rows 3..37 blend across two legs: t runs from 0 at y = 3 to 1 at y = 37, and the top-to-mid
    // leg ends at t = 0.45 (y ≈ 18.3). For example, y = 20.5 gives t ≈ 0.515, which is past 0.45,
    // so the result is mix(mid, bot, 0.065 / 0.55 ≈ 0.12).
    double t = (y - 3) / 34.0;
    Col top = rgb(0x1d4439), mid = rgb(0x0e2621), bot = rgb(0x07150f);
    return t < 0.45 ? mix(top, mid, t / 0.45) : mix(mid, bot, (t - 0.45) / 0.55);
}

// This is the one source of the well colour. gen135 paints its socket with it, and gen158 paints
// its background with it and passes it to flattenOver, so the two images agree only while both
// keep calling this function.
Col spinnerWell() { return rgb(0x0a1d18); }

// These are the two columns of the 2-px frame in 143: kBorderOuter is the outermost pixel and
// kBorderInner is the one just inside it.
static const Col kBorderOuter = rgb(0x1a1408);
static const Col kBorderInner = rgb(0x8a6a2c);

static void gen143(const std::string& dir) {
    // The layout is 40 caption rows on top and the body below, with rows 0..39 taken row for row
    // from captionColour.
    const int W = 800, H = 500;
    cairo_surface_t* s = newSurface(W, H);
    cairo_t* cr = cairo_create(s);
    // caption rows, column-invariant so that horizontal stretching keeps it intact
    for (int y = 0; y < 40; ++y) {
        // Sampling at the row centre picks the band for this row; passing y alone would send row 1
        // to the boundary value 1.0 instead of the middle of the gold band.
        src(cr, captionColour(y + 0.5));
        cairo_rectangle(cr, 0, y, W, 1);
        cairo_fill(cr);
    }
    // a smooth jade sheen behind the title (left), smooth enough to stretch
    cairo_rectangle(cr, 0, 3, W, 34);
    // The alpha falls from 0.10 at the left edge to 0 by 42 % of the width, so the right side of
    // the bar keeps the plain profile.
    setGrad(cr, linGrad(0, 0, W, 0, {{0, rgb(0x5fd0ac, 0.10)}, {0.18, rgb(0x5fd0ac, 0.07)}, {0.42, rgb(0x5fd0ac, 0)}, {1, rgb(0x5fd0ac, 0)}}));
    cairo_fill(cr);
    // gentle top-lit vignette inside the bar
    cairo_rectangle(cr, 0, 3, W, 34);
    // This pass lightens the top of the bar and darkens the bottom; it covers rows 3..36 and
    // leaves the gold and trim rows untouched.
    setGrad(cr, linGrad(0, 3, 0, 37, {{0, rgb(0xffffff, 0.06)}, {0.4, rgb(0xffffff, 0)}, {1, rgb(0x000000, 0.12)}}));
    cairo_fill(cr);
    // fine horizontal brushed texture (stretches into streaks, never into blobs)
    cairo_surface_flush(s);
    {
        // The surface is flushed before the raw pixel reads and marked dirty after the writes, so
        // cairo's drawing and the direct writes stay in step; this is the usual cairo rule for
        // touching image data.
        unsigned char* d = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 3; y < 37; ++y)
            for (int x = 0; x < W; ++x) {
                // Dividing x by 40 varies the noise slowly along a row, while multiplying y by 1.7
                // varies it fast between rows, which gives horizontal streaks. The same offset n
                // is added to all three channels, so only brightness changes, not hue.
                double n = (fbm(x / 40.0, y * 1.7, 3, 7) - 0.5) * 10.0;
                // Each pixel is read as a 32-bit word with red in bits 16..23, green in bits 8..15
                // and blue in bits 0..7. The write forces alpha to 0xFF.
                uint32_t* p = reinterpret_cast<uint32_t*>(d + y * stride + x * 4);
                int r = (*p >> 16) & 0xFF, g = (*p >> 8) & 0xFF, b = *p & 0xFF;
                // Each channel is clamped to 0..255 before it is shifted, so an overflow such as
                // 250 + 8 = 258 is stored as 255 instead of spilling into the next channel.
                auto cl = [](double v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
                *p = 0xFF000000u | (cl(r + n) << 16) | (cl(g + n) << 8) | cl(b + n);
            }
        cairo_surface_mark_dirty(s);
    }
    // body: dark jade, shows only in the 2-px border around the browser
    cairo_rectangle(cr, 0, 40, W, H - 40);
    // The body gradient runs from row 40 down to the bottom edge.
    setGrad(cr, linGrad(0, 40, 0, H, {{0, rgb(0x0b1c18)}, {1, rgb(0x06110e)}}));
    cairo_fill(cr);
    // 2-px frame: outer dark, inner gold, down both sides and along the bottom rows
    src(cr, kBorderOuter);
    // The outer dark pixel goes down columns 0 and W-1 and along the bottom row. There is no top
    // edge here, because the caption rows provide it.
    cairo_rectangle(cr, 0, 0, 1, H);
    cairo_rectangle(cr, W - 1, 0, 1, H);
    cairo_rectangle(cr, 0, H - 1, W, 1);
    cairo_fill(cr);
    src(cr, kBorderInner);
    // The inner gold pixel is one step further in: columns 1 and W-2 and row H-2, stopping one
    // short of the corners so the outer dark pixel stays at the edge.
    cairo_rectangle(cr, 1, 1, 1, H - 2);
    cairo_rectangle(cr, W - 2, 1, 1, H - 2);
    cairo_rectangle(cr, 1, H - 2, W - 2, 1);
    cairo_fill(cr);
    // the caption's top gold line and bottom trim run into the side borders
    src(cr, captionColour(1.5));
    // These fills come after the inner gold columns, so row 1 (gold) and row 38 (trim) cross over
    // columns 1 and W-2. Row 0 is painted last across the full width, which also covers the outer
    // border's top pixel in columns 0 and W-1.
    cairo_rectangle(cr, 1, 1, W - 2, 1);
    cairo_fill(cr);
    src(cr, captionColour(38.5));
    cairo_rectangle(cr, 1, 38, W - 2, 1);
    cairo_fill(cr);
    src(cr, captionColour(0.5));
    cairo_rectangle(cr, 0, 0, W, 1);
    cairo_fill(cr);
    // The context is destroyed before saving; the surface itself stays alive until savePng has
    // run.
    cairo_destroy(cr);
    savePng(s, dir, "143.png");
    cairo_surface_destroy(s);
}

static void gen147(const std::string& dir) {
    const int W = 48, H = 29;
    cairo_surface_t* s = newSurface(W, H);
    cairo_t* cr = cairo_create(s);
    // This is the centre of the 48 x 29 logo. The wings and the gem are laid out around it.
    const double cx = 24, cy = 14.5;
    // wings: three gold feathers each side
    for (int side = -1; side <= 1; side += 2) {
        // Each feather is shorter, lower and thinner than the one before it. For i = 0..2, len is
        // 15, 11.8, 8.6 and w0 is 2.6, 2.2, 1.8. For example, side = +1 and i = 0 start at (31,
        // 12) and end at the tip (46, 7.5). The side sign mirrors the same curves to the left.
        for (int i = 0; i < 3; ++i) {
            double len = 15 - i * 3.2, yo = -5 + i * 4.2, w0 = 2.6 - i * 0.4;
            cairo_new_path(cr);
            double x0 = cx + side * 7, y0 = cy + yo * 0.5;
            cairo_move_to(cr, x0, y0 - w0);
            cairo_curve_to(cr, x0 + side * len * 0.5, y0 - w0 - 3 + i, x0 + side * len * 0.9, y0 + yo * 0.6 - 2,
                           x0 + side * len, y0 + yo * 0.7 - 1);
            cairo_curve_to(cr, x0 + side * len * 0.8, y0 + yo * 0.5 + 1.5, x0 + side * len * 0.4, y0 + w0,
                           x0, y0 + w0);
            cairo_close_path(cr);
            src(cr, withA(pal::ink, 0.8));
            cairo_set_line_width(cr, 1.6);
            // Stroking first and then filling the same path lets the gold fill cover the inner
            // half of the 1.6 px ink stroke, so about 0.8 px of dark outline stays visible.
            cairo_stroke_preserve(cr);
            setGrad(cr, linGrad(0, cy - 9, 0, cy + 6, {{0, pal::goldLight}, {0.6, pal::gold}, {1, pal::goldDark}}));
            cairo_fill(cr);
        }
    }
    // gem: elongated hexagon
    auto gem = [&](cairo_t* c, double g) {
        // g pushes each vertex outward. The glow uses 0.5, the dark rim 0.8 and the gold face 0,
        // so each layer shows a thin band of the one beneath it.
        cairo_new_path(c);
        cairo_move_to(c, cx, cy - 13 - g);
        cairo_line_to(c, cx + 9 + g, cy - 6);
        cairo_line_to(c, cx + 9 + g, cy + 6);
        cairo_line_to(c, cx, cy + 13 + g);
        cairo_line_to(c, cx - 9 - g, cy + 6);
        cairo_line_to(c, cx - 9 - g, cy - 6);
        cairo_close_path(c);
    };
    // The glow is drawn through glowLayer before the gem itself, so it sits underneath the rim and
    // face.
    glowLayer(cr, W, H, 1.5, 1.0, [&](cairo_t* g) {
        gem(g, 0.5);
        src(g, withA(pal::glow, 0.6));
        cairo_fill(g);
    });
    gem(cr, 0.8);
    src(cr, pal::ink);
    cairo_fill(cr);
    gem(cr, 0);
    setGrad(cr, linGrad(cx - 9, cy - 13, cx + 9, cy + 13, {{0, pal::cream}, {0.45, pal::gold}, {1, pal::goldDark}}));
    cairo_fill(cr);
    // cairo stores path points in device space as they are added. The scaled inner face is
    // therefore kept after cairo_restore, while the radial gradient set next uses the unscaled
    // coordinates.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.82, 0.85);
    cairo_translate(cr, -cx, -cy);
    gem(cr, 0);
    cairo_restore(cr);
    setGrad(cr, radGrad(cx - 2, cy - 5, 1, 14, {{0, rgb(0x8ff0cc)}, {0.45, rgb(0x1f8a6a)}, {1, rgb(0x06261d)}}));
    cairo_fill(cr);
    // "Z"
    Font f{"P052, Noto Serif CJK SC, serif", 15, true, 0};
    cairo_new_path(cr);
    // The ink copy sits 0.8 px lower and is filled first; the gradient copy at cy then covers it,
    // so the ink shows only as a drop shadow.
    textPath(cr, "Z", f, cx, cy + 0.8);
    src(cr, withA(pal::ink, 0.9));
    cairo_fill(cr);
    textPath(cr, "Z", f, cx, cy);
    setGrad(cr, linGrad(0, cy - 7, 0, cy + 7, {{0, pal::cream}, {1, pal::gold}}));
    cairo_fill(cr);
    // facet glint
    cairo_move_to(cr, cx - 6, cy - 6);
    // This is a small translucent white triangle on the upper-left facet.
    cairo_line_to(cr, cx, cy - 10);
    cairo_line_to(cr, cx - 1, cy - 6.5);
    cairo_close_path(cr);
    src(cr, rgb(0xffffff, 0.55));
    cairo_fill(cr);
    cairo_destroy(cr);
    savePng(s, dir, "147.png");
    cairo_surface_destroy(s);
}

// Three 25 x 25 frames sit side by side. Each frame is clipped and translated, so gemButton always
// draws at the origin. Frame index f is cast straight to St, so the state order in the strip
// follows St's first three values.
static void genCaptionButton(const std::string& dir, const char* name, Glyph g, bool danger) {
    cairo_surface_t* s = newSurface(75, 25);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < 3; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, f * 25, 0, 25, 25);
        cairo_clip(cr);
        cairo_translate(cr, f * 25, 0);
        gemButton(cr, 0, 0, 25, static_cast<St>(f), g, false, danger);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    savePng(s, dir, name);
    cairo_surface_destroy(s);
}

// This is the vertical two-frame version: frame f is drawn at y = f * fh, with f cast to St just
// as in genCaptionButton.
static void genStacked(const std::string& dir, const char* name, int w, int fh, const std::string& text,
                       double px, Theme th = Theme::Jade) {
    cairo_surface_t* s = newSurface(w, fh * 2);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < 2; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, f * fh, w, fh);
        cairo_clip(cr);
        cairo_translate(cr, 0, f * fh);
        textButton(cr, 0, 0, w, fh, text, px, static_cast<St>(f), 1.0, th);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    savePng(s, dir, name);
    cairo_surface_destroy(s);
}

// 135: like 134 but with a flat well on the left where the program draws the spinner
// (16 x 16 at (4, 4)); the well is identical in both frames and matches 158's background.
static void gen135(const std::string& dir) {
    // The image is two 75 x 22 frames stacked vertically, normal and then the next St value, which
    // is the same layout genStacked produces for 134.
    const int w = 75, fh = 22;
    cairo_surface_t* s = newSurface(w, fh * 2);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < 2; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, f * fh, w, fh);
        cairo_clip(cr);
        cairo_translate(cr, 0, f * fh);
        St st = static_cast<St>(f);
        plaque(cr, 1, 1, w - 2, fh - 2, 5, st);
        // well: a rounded gold-rimmed socket, flat inside where the spinner goes (4..19)
        rrect(cr, 2, 2, 20, 19, 3.5);
        // There are three nested rounded rectangles: an ink base (2..22 x 2..21), a 1-px gold ring
        // on the half-pixel line, and the flat well fill inside it.
        src(cr, withA(pal::ink, 0.9));
        cairo_fill(cr);
        rrect(cr, 2.5, 2.5, 19, 18, 3);
        setGrad(cr, linGrad(0, 2.5, 0, 20.5, {{0, pal::goldDark}, {1, pal::gold}}));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        rrect(cr, 3, 3, 18, 17, 2.5);
        src(cr, spinnerWell());
        cairo_fill(cr);
        // With antialiasing off, the 16 x 16 fill covers pixels 4..19 exactly. This removes any
        // edge coverage from the rounded well, so every pixel the spinner lands on is exactly the
        // well colour.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_rectangle(cr, 4, 4, 16, 16);
        src(cr, spinnerWell());
        cairo_fill(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        Font fnt;
        fnt.px = 11;
        fnt.spacing = 0.3;
        // The label is centred in the space to the right of the well: 22 + (74 − 22) / 2 = 48 px
        // across, at half the frame height.
        label(cr, "正在清理", fnt, 22 + (w - 1 - 22) / 2.0, fh / 2.0, st);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    savePng(s, dir, "135.png");
    cairo_surface_destroy(s);
}

static void gen158(const std::string& dir) {
    // The strip holds eight 16 x 16 spinner frames side by side, all on the opaque well colour.
    cairo_surface_t* s = newSurface(128, 16);
    cairo_t* cr = cairo_create(s);
    src(cr, spinnerWell());
    cairo_paint(cr);
    for (int f = 0; f < 8; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, f * 16, 0, 16, 16);
        cairo_clip(cr);
        const double cx = f * 16 + 8, cy = 8, r = 5.2;
        // faint track
        cairo_new_path(cr);
        // This is a full faint ring the comet travels along, drawn under the arc.
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        src(cr, rgb(0x8c6d30, 0.35));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // comet arc: head at f * 45 degrees, tail of 200 degrees fading
        const double head = -M_PI / 2 + f * M_PI / 4;
        const int seg = 24;
        // The tail spans 1.15π behind the head and is split into 24 short arcs, so alpha and width
        // can grow towards the head.
        const double tail = M_PI * 1.15;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < seg; ++i) {
            // t runs from 1/24 at the tail end to 1 at the head. At the head, alpha is 0.15 + 0.85
            // = 1 and width is 2.4; at the tail end, alpha is about 0.15 and width is about 1.44.
            // The colour moves from glow to goldLight.
            double a0 = head - tail + tail * i / seg, a1 = head - tail + tail * (i + 1) / seg;
            double t = (i + 1.0) / seg;
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r, a0, a1);
            src(cr, withA(mix(pal::glow, pal::goldLight, t), 0.15 + 0.85 * t * t));
            cairo_set_line_width(cr, 1.4 + 1.0 * t);
            cairo_stroke(cr);
        }
        // glowing head
        double hx = cx + r * std::cos(head), hy = cy + r * std::sin(head);
        // The head position is the arc end point (cx + r cos head, cy + r sin head). A radial
        // gradient that is white at the centre and fades to clear gold by 3.2 px makes the bright
        // tip.
        setGrad(cr, radGrad(hx, hy, 0, 3.2, {{0, rgb(0xffffff, 1)}, {0.4, withA(pal::goldLight, 0.8)}, {1, withA(pal::gold, 0)}}));
        cairo_arc(cr, hx, hy, 3.2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Before saving, the surface is flattened against spinnerWell(), the same colour used for the
    // initial paint.
    flattenOver(s, spinnerWell());
    savePng(s, dir, "158.png");
    cairo_surface_destroy(s);
}

// 142: drawn by a worker thread frame over frame straight onto the caption, so every
// frame is fully opaque, its corners baked over the caption colour of rows 9..30.
static void gen142(const std::string& dir) {
    // The strip holds nine 136 x 22 frames stacked vertically, one per animation step.
    const int w = 136, fh = 22, n = 9;
    cairo_surface_t* s = newSurface(w, fh * n);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < n; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, f * fh, w, fh);
        cairo_clip(cr);
        cairo_translate(cr, 0, f * fh);
        for (int y = 0; y < fh; ++y) {
            src(cr, captionColour(9 + y + 0.5));
            cairo_rectangle(cr, 0, y, w, 1);
            cairo_fill(cr);
        }
        // pulse follows a raised cosine: 0 at frames 0 and 8, 1 at frame 4. For example, f = 2
        // gives phase 0.25 and pulse 0.5.
        const double phase = f / double(n - 1);  // 0..1
        const double pulse = 0.5 - 0.5 * std::cos(phase * 2 * M_PI);
        // outer ember glow, breathing with the sweep
        glowLayer(cr, w, fh * n, 1.6, 0.6 + 0.9 * pulse, [&](cairo_t* g) {
            // The glow layer is the size of the whole strip, so the callback moves down to this
            // frame's band itself before drawing the rounded rectangle.
            cairo_translate(g, 0, f * fh);
            rrect(g, 0.5, 0.5, w - 1, fh - 1, 6);
            src(g, rgb(0xffa040, 0.9));
            cairo_fill(g);
        });
        plaque(cr, 1, 1, w - 2, fh - 2, 5, St::Normal, Theme::Ember);
        // light sweep: a slanted bright band crossing left to right
        cairo_save(cr);
        rrect(cr, 2.5, 2.5, w - 5, fh - 5, 4);
        cairo_clip(cr);
        // sx runs from −30 at phase 0 to w + 30 = 166 at phase 1. The band spans sx − 10 .. sx +
        // 22, so it starts fully left of the plaque (−40 .. −8) and ends fully past its right
        // edge.
        const double sx = -30 + phase * (w + 60);
        cairo_new_path(cr);
        cairo_move_to(cr, sx - 10, fh);
        cairo_line_to(cr, sx + 4, 0);
        cairo_line_to(cr, sx + 22, 0);
        cairo_line_to(cr, sx + 8, fh);
        cairo_close_path(cr);
        setGrad(cr, linGrad(sx - 8, 0, sx + 22, 0, {{0, rgb(0xfff4c8, 0)}, {0.5, rgb(0xfff4c8, 0.8)}, {1, rgb(0xfff4c8, 0)}}));
        cairo_fill(cr);
        cairo_restore(cr);
        // text: hover-bright while the sweep crosses the middle
        Font fnt;
        fnt.px = 12;
        fnt.spacing = 0.6;
        // Only frames 3, 4 and 5 pass pulse > 0.55 (about 0.85, 1 and 0.85). Frames 2 and 6 sit at
        // 0.5 and keep the normal state.
        label(cr, "试玩账号 点击激活", fnt, w / 2.0, fh / 2.0, pulse > 0.55 ? St::Hover : St::Normal, Theme::Ember);
        // sparkles at both ends
        for (int side = 0; side < 2; ++side) {
            // The left sparkle peaks when pulse is low and the right one when pulse is high, so
            // they alternate. rr grows from 2.2 to 4.4, and the inner vertices at 0.28 rr make a
            // four-point star.
            double px = side ? w - 9.0 : 9.0, py = fh / 2.0;
            double k = side ? pulse : 1 - pulse;
            double rr = 2.2 + 2.2 * k;
            cairo_new_path(cr);
            cairo_move_to(cr, px, py - rr);
            cairo_line_to(cr, px + rr * 0.28, py - rr * 0.28);
            cairo_line_to(cr, px + rr, py);
            cairo_line_to(cr, px + rr * 0.28, py + rr * 0.28);
            cairo_line_to(cr, px, py + rr);
            cairo_line_to(cr, px - rr * 0.28, py + rr * 0.28);
            cairo_line_to(cr, px - rr, py);
            cairo_line_to(cr, px - rr * 0.28, py - rr * 0.28);
            cairo_close_path(cr);
            src(cr, withA(pal::cream, 0.55 + 0.45 * k));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // The strip is flattened against captionColour(20), a sample from the middle of the caption
    // profile.
    flattenOver(s, captionColour(20));
    savePng(s, dir, "142.png");
    cairo_surface_destroy(s);
}

static void gen160(const std::string& dir) {
    cairo_surface_t* s = newSurface(75, 22);
    cairo_t* cr = cairo_create(s);
    // This is a single frame with no state strip: one 75 x 22 Ember text button in the normal
    // state.
    textButton(cr, 0, 0, 75, 22, "VIP客服", 12, St::Normal, 1.0, Theme::Ember);
    cairo_destroy(cr);
    savePng(s, dir, "160.png");
    cairo_surface_destroy(s);
}

void genGameWindow(const std::string& dir) {
    // Each generator writes its own file. The only thing these images share is the spinnerWell
    // colour used by gen135 and gen158.
    gen143(dir);
    gen147(dir);
    genCaptionButton(dir, "136.png", Glyph::Close, true);
    genCaptionButton(dir, "151.png", Glyph::Minimise, false);
    genCaptionButton(dir, "150.png", Glyph::Maximise, false);
    genCaptionButton(dir, "157.png", Glyph::Restore, false);
    genStacked(dir, "154.png", 65, 22, "选服", 13);
    genStacked(dir, "134.png", 75, 22, "清除缓存", 12);
    gen135(dir);
    genStacked(dir, "140.png", 65, 22, "老板键", 12);
    genStacked(dir, "155.png", 75, 22, "扫码支付", 12);
    gen142(dir);
    gen158(dir);
    gen160(dir);
}

}  // namespace skin
