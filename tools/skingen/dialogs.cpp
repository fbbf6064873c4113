// Boss-key dialog art and customer-service window art.
#include "skin.h"

#include <cmath>
#include <string>

namespace skin {

// small corner flourish: an L bracket with a diamond, pointing into the panel
static void cornerBracket(cairo_t* cr, double x, double y, int sx, int sy, double len) {
    // sx and sy are +1 or -1 and choose the directions of the two arms; cornerBracket(cr, 8, H -
    // 8, 1, -1, 14) draws arms running right and up from a bottom-left corner.
    cairo_new_path(cr);
    cairo_move_to(cr, x + sx * len, y);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x, y + sy * len);
    src(cr, withA(pal::ink, 0.8));
    cairo_set_line_width(cr, 3);
    // The same path is stroked twice, 3 wide in dark ink and then 1.2 wide in gold, giving a gold
    // line with a dark edge.
    cairo_stroke_preserve(cr);
    src(cr, pal::gold);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    double d = 3;
    // The diamond, 3 from centre to each tip, sits 5 pixels in from the corner on both axes.
    double dx = x + sx * 5, dy = y + sy * 5;
    cairo_move_to(cr, dx, dy - d);
    cairo_line_to(cr, dx + d, dy);
    cairo_line_to(cr, dx, dy + d);
    cairo_line_to(cr, dx - d, dy);
    cairo_close_path(cr);
    src(cr, pal::goldLight);
    cairo_fill(cr);
}

static void gen132(const std::string& dir) {
    // A 355 by 169 panel; drawing goes back to front: body, mist, glow, title, inset well, hint,
    // frame and close tab.
    const int W = 355, H = 169;
    cairo_surface_t* s = newSurface(W, H);
    cairo_t* cr = cairo_create(s);
    // body
    setGrad(cr, linGrad(0, 0, 0, H, {{0, rgb(0x17382f)}, {0.35, rgb(0x0d241e)}, {1, rgb(0x061310)}}));
    cairo_paint(cr);
    // mist and a faint mountain watermark at the bottom
    cairo_surface_flush(s);
    for (int layer = 0; layer < 2; ++layer) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, H);
        for (int x = 0; x <= W; x += 2) {
            // Two noisy ridges sampled every 2 pixels: layer 0 is 40 plus up to 45 high and faint,
            // and layer 1, drawn over it, is lower (22 plus up to 30) and darker.
            double hgt = (layer ? 22 : 40) + fbm(x / (layer ? 45.0 : 70.0), layer * 3.1, 4, 11 + layer) * (layer ? 30 : 45);
            cairo_line_to(cr, x, H - hgt);
        }
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        src(cr, layer ? rgb(0x0b2620, 0.85) : rgb(0x2a5a4c, 0.25));
        cairo_fill(cr);
    }
    // a pale moon glow at the right
    setGrad(cr, radGrad(300, 128, 0, 60, {{0, rgb(0xe8d79a, 0.10)}, {1, rgb(0xe8d79a, 0)}}));
    cairo_paint(cr);
    // title band
    cairo_rectangle(cr, 0, 0, W, 34);
    // The band fades to transparent at y 34; the gold rule under it fades out toward both ends.
    setGrad(cr, linGrad(0, 0, 0, 34, {{0, rgb(0x2b6253, 0.9)}, {1, rgb(0x123229, 0.0)}}));
    cairo_fill(cr);
    cairo_rectangle(cr, 14, 33, W - 28, 1);
    setGrad(cr, linGrad(14, 0, W - 14, 0, {{0, withA(pal::gold, 0)}, {0.5, withA(pal::gold, 0.9)}, {1, withA(pal::gold, 0)}}));
    cairo_fill(cr);
    // title text with a small gem
    {
        double gx = 20, gy = 17;
        cairo_move_to(cr, gx, gy - 5);
        cairo_line_to(cr, gx + 4, gy);
        cairo_line_to(cr, gx, gy + 5);
        cairo_line_to(cr, gx - 4, gy);
        cairo_close_path(cr);
        setGrad(cr, linGrad(gx - 4, gy - 5, gx + 4, gy + 5, {{0, rgb(0x9ff5d5)}, {1, rgb(0x1a7a5e)}}));
        cairo_fill_preserve(cr);
        src(cr, pal::gold);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        Font f;
        f.px = 14;
        f.spacing = 2;
        double tw = textWidth("老板键设置", f);
        // The x passed is 32 + tw/2, which is the text's centre if it begins at x 32, just right
        // of the gem at 20 ± 4.
        label(cr, "老板键设置", f, 32 + tw / 2, gy, St::Normal);
    }
    // inset well behind the hot-key edit (134,72)-(225,94)
    rrect(cr, 131.5, 69.5, 96, 28, 3);
    src(cr, withA(pal::ink, 0.9));
    cairo_fill(cr);
    rrect(cr, 132.5, 70.5, 94, 26, 2.5);
    setGrad(cr, linGrad(0, 70, 0, 97, {{0, pal::goldDark}, {1, pal::goldLight}}));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 134, 72, 91, 22);
    src(cr, rgb(0x040c0a));
    cairo_fill(cr);
    // a soft dark lane behind the label so the program's white text reads well
    rrect(cr, 42, 70, 88, 26, 4);
    setGrad(cr, linGrad(42, 0, 130, 0, {{0, rgb(0x000000, 0)}, {0.25, rgb(0x000000, 0.25)}, {1, rgb(0x000000, 0.25)}}));
    cairo_fill(cr);
    // divider and hint
    cairo_rectangle(cr, 40, 114, W - 80, 1);
    setGrad(cr, linGrad(40, 0, W - 40, 0, {{0, withA(pal::gold, 0)}, {0.5, withA(pal::gold, 0.45)}, {1, withA(pal::gold, 0)}}));
    cairo_fill(cr);
    {
        Font f;
        f.px = 11;
        f.bold = false;
        cairo_new_path(cr);
        textPath(cr, "在输入框中按下新的组合键，点击确定生效", f, W / 2.0, 132);
        src(cr, rgb(0x9fc9b8, 0.75));
        cairo_fill(cr);
    }
    // frame: outer dark, gold double line, inner jade highlight
    cairo_rectangle(cr, 0.5, 0.5, W - 1, H - 1);
    src(cr, pal::ink);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 1.5, 1.5, W - 3, H - 3);
    setGrad(cr, linGrad(0, 0, 0, H, {{0, pal::goldLight}, {0.5, pal::gold}, {1, pal::goldDark}}));
    cairo_stroke(cr);
    cairo_rectangle(cr, 2.5, 2.5, W - 5, H - 5);
    src(cr, rgb(0x05100d));
    cairo_stroke(cr);
    cairo_rectangle(cr, 4.5, 4.5, W - 9, H - 9);
    src(cr, rgb(0x8c6d30, 0.55));
    cairo_stroke(cr);
    // Only the two bottom corners get brackets; the title band is at the top.
    cornerBracket(cr, 8, H - 8, 1, -1, 14);
    cornerBracket(cr, W - 8, H - 8, -1, -1, 14);
    // a dark tab at the top-right corner where the close button (344,0)-(355,11) sits
    cairo_new_path(cr);
    // The tab runs from x 336 to the right edge and down to y 19, with a curve back to (336, 0),
    // so it covers the 11 by 11 button area at the right.
    cairo_move_to(cr, 336, 0);
    cairo_line_to(cr, W, 0);
    cairo_line_to(cr, W, 19);
    cairo_curve_to(cr, 348, 19, 340, 14, 336, 0);
    cairo_close_path(cr);
    src(cr, rgb(0x040a08));
    cairo_fill_preserve(cr);
    src(cr, pal::gold);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Called after the context is destroyed, so every drawing step above is complete before the
    // surface is passed on and saved.
    flattenOver(s, pal::ink);
    savePng(s, dir, "132.png");
    cairo_surface_destroy(s);
}

static void gen137(const std::string& dir) {
    // A strip of three 11 by 11 frames stacked top to bottom; frame f is drawn as state St(f), so
    // St's order sets the order in the strip.
    cairo_surface_t* s = newSurface(11, 33);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < 3; ++f) {
        // Each frame's translation and clip are saved and restored, so they do not carry over into
        // the next frame.
        cairo_save(cr);
        cairo_translate(cr, 0, f * 11);
        cairo_rectangle(cr, 0, 0, 11, 11);
        cairo_clip(cr);
        St st = static_cast<St>(f);
        // The normal frame has only the glyph; hover has a bright disc lit from above (centre y
        // 4), and pressed a dark disc lit lower (y 6).
        if (st != St::Normal) {
            cairo_arc(cr, 5.5, 5.5, 5.4, 0, 2 * M_PI);
            if (st == St::Hover)
                setGrad(cr, radGrad(5.5, 4, 0.5, 6, {{0, rgb(0xffb07a)}, {1, rgb(0xb8321a)}}));
            else
                setGrad(cr, radGrad(5.5, 6, 0.5, 6, {{0, rgb(0x5a1408)}, {1, rgb(0x2a0804)}}));
            cairo_fill(cr);
        }
        // The pressed glyph moves down half a pixel.
        double off = st == St::Pressed ? 0.5 : 0;
        drawGlyph(cr, Glyph::Close, 5.5, 5.5 + off, 5, 1.6);
        src(cr, st == St::Hover ? rgb(0xffffff) : st == St::Pressed ? pal::gold : pal::goldLight);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    savePng(s, dir, "137.png");
    cairo_surface_destroy(s);
}

static void gen156(const std::string& dir) {
    // Two 60 by 21 frames, states 0 and 1, one under the other; the clip rectangle is set before
    // the translation, so it uses the unshifted y of f * 21.
    cairo_surface_t* s = newSurface(60, 42);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < 2; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, f * 21, 60, 21);
        cairo_clip(cr);
        cairo_translate(cr, 0, f * 21);
        textButton(cr, 0, 0, 60, 21, "确定", 13, static_cast<St>(f), 1.0);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    savePng(s, dir, "156.png");
    cairo_surface_destroy(s);
}

// Each step makes its own surface and writes its own file, so the order of the three calls does
// not change the output.
void genBossKey(const std::string& dir) {
    gen132(dir);
    gen137(dir);
    gen156(dir);
}

// ---------------------------------------------------------------- customer-service window

static void gen145(const std::string& dir) {
    // Drawn stretched to 831 x 30: black bold title text sits on it at (35, 10).
    const int W = 818, H = 47;
    // The art is 818 by 47 because, as the note above says, it is shown stretched to 831 by 30.
    cairo_surface_t* s = newSurface(W, H);
    cairo_t* cr = cairo_create(s);
    setGrad(cr, linGrad(0, 0, 0, H, {{0, rgb(0xfbf3dc)}, {0.5, rgb(0xefdfb4)}, {1, rgb(0xd8bf83)}}));
    cairo_paint(cr);
    // faint auspicious-cloud scrolls on the right
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
        // Five scrolls 56 apart from x 560; cy alternates between 29 and 20, and r goes 9, 11, 13,
        // 9, 11: the first is at (560, 29) with radius 9.
        double cx = 560 + i * 56, cy = 24 + (i % 2 ? -4 : 5), r = 9 + (i % 3) * 2;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, M_PI * 0.2, M_PI * 1.9);
        cairo_arc_negative(cr, cx + r * 0.55, cy - r * 0.1, r * 0.45, M_PI * 1.9, M_PI * 0.9);
        // A separate subpath for a line under the curl, running from 14 left of the curl to 16
        // right of it.
        cairo_move_to(cr, cx - r - 14, cy + r * 0.7);
        cairo_line_to(cr, cx + r + 16, cy + r * 0.7);
        src(cr, rgb(0xa8823c, 0.22));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
    }
    // paper grain
    cairo_surface_flush(s);
    {
        // Pixels are edited directly, so the surface is flushed before reading and marked dirty
        // after writing, as cairo requires.
        unsigned char* d = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // The noise is centred by subtracting 0.5 and scaled by 9; the same n goes into
                // all three channels, so the grain changes brightness without tint.
                double n = (fbm(x / 9.0, y / 3.0, 3, 21) - 0.5) * 9.0;
                uint32_t* p = reinterpret_cast<uint32_t*>(d + y * stride + x * 4);
                int r = (*p >> 16) & 0xFF, g = (*p >> 8) & 0xFF, b = *p & 0xFF;
                // Clamps each channel to 0..255, and the pixel is written back fully opaque.
                auto cl = [](double v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
                *p = 0xFF000000u | (cl(r + n) << 16) | (cl(g + n) << 8) | cl(b + n);
            }
        cairo_surface_mark_dirty(s);
    }
    // top highlight, gold trims at the bottom (thick enough to survive the 47 -> 30 squeeze)
    cairo_rectangle(cr, 0, 0, W, 2);
    src(cr, rgb(0xffffff, 0.7));
    cairo_fill(cr);
    // A 2-row gold trim above a 3-row dark base fills the bottom 5 rows.
    cairo_rectangle(cr, 0, H - 5, W, 2);
    src(cr, rgb(0xb08a40));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, H - 3, W, 3);
    src(cr, rgb(0x5a4018));
    cairo_fill(cr);
    // soft left vignette behind the icon
    setGrad(cr, radGrad(20, 22, 2, 60, {{0, rgb(0xffffff, 0.35)}, {1, rgb(0xffffff, 0)}}));
    // Clipped to the left 100 columns and stopping above the trims, so the glow does not lighten
    // them.
    cairo_rectangle(cr, 0, 0, 100, H - 5);
    cairo_fill(cr);
    cairo_destroy(cr);
    savePng(s, dir, "145.png");
    cairo_surface_destroy(s);
}

static void gen144(const std::string& dir) {
    const int W = 39, H = 47;
    cairo_surface_t* s = newSurface(W, H);
    cairo_t* cr = cairo_create(s);
    // g enlarges the outline: shield(cr, 1) is about a pixel bigger all round and filled in ink as
    // a dark border behind the gold shield(cr, 0).
    auto shield = [&](cairo_t* c, double g) {
        cairo_new_path(c);
        cairo_move_to(c, 19.5, 1.5 - g);
        cairo_curve_to(c, 26, 5, 32, 5.5, 37 + g, 5.5 - g * 0.5);
        cairo_curve_to(c, 37.5 + g, 24, 33, 37, 19.5, 45.5 + g);
        cairo_curve_to(c, 6, 37, 1.5 - g, 24, 2 - g, 5.5 - g * 0.5);
        cairo_curve_to(c, 7, 5.5, 13, 5, 19.5, 1.5 - g);
        cairo_close_path(c);
    };
    shield(cr, 1);
    src(cr, pal::ink);
    cairo_fill(cr);
    shield(cr, 0);
    setGrad(cr, linGrad(0, 0, W, H, {{0, pal::cream}, {0.4, pal::gold}, {1, pal::goldDark}}));
    cairo_fill(cr);
    cairo_save(cr);
    // The inner shield is scaled to 0.84 by 0.86 about (19.5, 23); the path keeps that shape after
    // the restore, because cairo stores paths in device space.
    cairo_translate(cr, 19.5, 23);
    cairo_scale(cr, 0.84, 0.86);
    cairo_translate(cr, -19.5, -23);
    shield(cr, 0);
    cairo_restore(cr);
    // The jade gradient is set after the restore, so it is placed in unscaled coordinates.
    setGrad(cr, radGrad(16, 14, 1, 30, {{0, rgb(0x5fd0ac)}, {0.5, rgb(0x17604d)}, {1, rgb(0x062019)}}));
    cairo_fill(cr);
    // chat bubble
    rrect(cr, 8, 11, 23, 16, 6);
    cairo_move_to(cr, 13, 26);
    cairo_line_to(cr, 11, 33);
    cairo_line_to(cr, 19, 26.5);
    cairo_close_path(cr);
    src(cr, withA(pal::ink, 0.5));
    cairo_save(cr);
    cairo_translate(cr, 0, 1);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    // fill_preserve left the earlier path in place; clearing it here stops the bubble from being
    // added to it twice.
    cairo_new_path(cr);
    rrect(cr, 8, 11, 23, 16, 6);
    cairo_move_to(cr, 13, 26);
    cairo_line_to(cr, 11, 33);
    cairo_line_to(cr, 19, 26.5);
    cairo_close_path(cr);
    setGrad(cr, linGrad(0, 11, 0, 33, {{0, rgb(0xffffff)}, {1, pal::goldLight}}));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // Three dots 6 apart at x 13.5, 19.5 and 25.5, on the bubble's middle line.
        cairo_arc(cr, 13.5 + i * 6, 19, 1.9, 0, 2 * M_PI);
        src(cr, rgb(0x155a48));
        cairo_fill(cr);
    }
    // glint
    cairo_move_to(cr, 6, 8);
    cairo_curve_to(cr, 10, 6.5, 14, 6, 18, 4.5);
    src(cr, rgb(0xffffff, 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_destroy(cr);
    savePng(s, dir, "144.png");
    cairo_surface_destroy(s);
}

static void gen146(const std::string& dir) {
    // Three 40 by 20 frames stacked; normal draws only a faint outline, hover a red gradient with
    // a light strip on top, and pressed a darker gradient running the other way.
    cairo_surface_t* s = newSurface(40, 60);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < 3; ++f) {
        cairo_save(cr);
        cairo_translate(cr, 0, f * 20);
        cairo_rectangle(cr, 0, 0, 40, 20);
        cairo_clip(cr);
        St st = static_cast<St>(f);
        if (st == St::Normal) {
            rrect(cr, 4.5, 1.5, 31, 17, 4);
            src(cr, rgb(0x7a5a22, 0.35));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        } else {
            rrect(cr, 4, 1, 32, 18, 4);
            if (st == St::Hover)
                setGrad(cr, linGrad(0, 1, 0, 19, {{0, rgb(0xf0704a)}, {0.5, rgb(0xc8361c)}, {1, rgb(0x8a1e0c)}}));
            else
                setGrad(cr, linGrad(0, 1, 0, 19, {{0, rgb(0x5a1206)}, {1, rgb(0x8a2410)}}));
            cairo_fill_preserve(cr);
            src(cr, st == St::Hover ? rgb(0x5a1206) : rgb(0x2a0804));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            if (st == St::Hover) {
                rrect(cr, 5.5, 2, 29, 7, 3);
                src(cr, rgb(0xffffff, 0.22));
                cairo_fill(cr);
            }
        }
        // The pressed glyph moves down a full pixel; the glyph is dark on the plain frame and
        // white on the red ones.
        double off = st == St::Pressed ? 1 : 0;
        drawGlyph(cr, Glyph::Close, 20, 10 + off, 7, 2);
        src(cr, st == St::Normal ? rgb(0x3a2a10) : rgb(0xffffff));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    savePng(s, dir, "146.png");
    cairo_surface_destroy(s);
}

// Like genBossKey, each step writes its own PNG, so the order of the calls does not matter.
void genVipMsg(const std::string& dir) {
    gen144(dir);
    gen145(dir);
    gen146(dir);
}

}  // namespace skin
