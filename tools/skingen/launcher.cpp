// Launcher art: the shaped background 149, caption buttons 138/152,
// the four top-bar links 153/131/139/133, and the application icon 148.
#include "skin.h"

#include <cmath>
#include <string>
#include <vector>

namespace skin {

namespace {

// This is the canvas size of 149, and its centre column x = 530 is the axis that the crest, title,
// pendant and mountain weighting are built around.
constexpr int kW = 1060, kH = 662;
// access-page rectangle
constexpr double kAx0 = 255, kAy0 = 211, kAx1 = 805, kAy1 = 565;
// link sockets: left edges, top 123, 85 x 25
constexpr double kLinkX[4] = {99, 242, 741, 884};
// The sockets are 85 x 25, the same size as each frame that genLink draws, so the link images fit
// them exactly.
constexpr double kLinkY = 123;

// ------------------------------------------------------------ shape pieces
void barPath(cairo_t* cr) {
    // The bar is a long hexagon from x 12 to 1048 and y 108 to 162, with pointed ends at y = 135.
    // Starting a new sub-path lets wholeShape append it to the other pieces without a joining
    // line.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 12, 135);
    cairo_line_to(cr, 34, 108);
    cairo_line_to(cr, 1026, 108);
    cairo_line_to(cr, 1048, 135);
    cairo_line_to(cr, 1026, 162);
    cairo_line_to(cr, 34, 162);
    cairo_close_path(cr);
}

// raised ears at both ends of the bar; the right one carries minimise and close
void earPath(cairo_t* cr, bool right) {
    // The points are written for the right ear only. The left ear reuses them through
    // translate(kW) and scale(−1, 1), which maps x to 1060 − x, so 1046 becomes 14. save/restore
    // stops the mirror from affecting later drawing, while the points already added keep their
    // mirrored positions.
    cairo_save(cr);
    if (!right) {
        cairo_translate(cr, kW, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 928, 109);
    cairo_curve_to(cr, 944, 104, 946, 78, 968, 76);
    cairo_line_to(cr, 1034, 76);
    cairo_curve_to(cr, 1042, 76, 1046, 80, 1046, 88);
    cairo_line_to(cr, 1046, 116);
    cairo_curve_to(cr, 1046, 120, 1044, 123, 1039, 123);
    cairo_line_to(cr, 976, 123);
    cairo_curve_to(cr, 966, 123, 958, 113, 948, 110);
    cairo_curve_to(cr, 940, 108.5, 934, 109, 928, 109);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// The crest is symmetric about x = 530: 334 ↔ 726, 404 ↔ 656, 490 ↔ 570 and 498 ↔ 562. It peaks at
// (530, 8) and has a downward notch at (530, 178) that overlaps the bar.
void crestPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 334, 110);
    cairo_curve_to(cr, 358, 108, 366, 54, 404, 46);
    cairo_line_to(cr, 490, 38);
    cairo_curve_to(cr, 506, 36, 518, 24, 530, 8);
    cairo_curve_to(cr, 542, 24, 554, 36, 570, 38);
    cairo_line_to(cr, 656, 46);
    cairo_curve_to(cr, 694, 54, 702, 108, 726, 110);
    cairo_line_to(cr, 700, 158);
    cairo_line_to(cr, 562, 158);
    cairo_line_to(cr, 530, 178);
    cairo_line_to(cr, 498, 158);
    cairo_line_to(cr, 360, 158);
    cairo_close_path(cr);
}

// The body spans x 40..1020 and y 150..630; gen149 clips the night scenery to this same rectangle.
void bodyPath(cairo_t* cr) { rrect(cr, 40, 150, 980, 480, 22); }

// This is a diamond with half-diagonal r. The corner gems, studs, bracket studs and jadeGem layers
// all use it at different sizes.
void cornerGemPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r, cy);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - r, cy);
    cairo_close_path(cr);
}

// The pendant is a shallow point hanging from the body bottom, running from x 486 to 574 with its
// tip at (530, 645).
void pendantPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 486, 626);
    cairo_line_to(cr, 574, 626);
    cairo_curve_to(cr, 560, 631, 548, 638, 530, 645);
    cairo_curve_to(cr, 512, 638, 500, 631, 486, 626);
    cairo_close_path(cr);
}

// This is the union of every outline. Here it is only used to cast the drop shadow behind the
// whole piece.
void wholeShape(cairo_t* cr) {
    barPath(cr);
    earPath(cr, true);
    earPath(cr, false);
    crestPath(cr);
    bodyPath(cr);
    cornerGemPath(cr, 46, 624, 20);
    cornerGemPath(cr, 1014, 624, 20);
    pendantPath(cr);
}

// ------------------------------------------------------------ painting helpers
void goldTrim(cairo_t* cr, const std::function<void(cairo_t*)>& path, double y0, double y1, double width) {
    // The ink stroke is 2.2 px wider than the gold one drawn over it, so about 1.1 px of dark edge
    // shows on each side. The round join set here stays on cr for later strokes.
    cairo_new_path(cr);
    path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    src(cr, withA(pal::ink, 0.95));
    cairo_set_line_width(cr, width + 2.2);
    cairo_stroke_preserve(cr);
    setGrad(cr, linGrad(0, y0, 0, y1, {{0, pal::goldLight}, {0.35, pal::gold}, {0.6, pal::goldDark}, {1, pal::gold}}));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// This only sets the source gradient; callers build their path first and then fill.
void metalFill(cairo_t* cr, double y0, double y1) {
    setGrad(cr, linGrad(0, y0, 0, y1, {{0, rgb(0x2c6152)}, {0.12, rgb(0x1a4338)}, {0.55, rgb(0x0e2922)}, {1, rgb(0x07150f)}}));
}

// ridged mountain silhouettes
void mountains(cairo_t* cr) {
    // The layers go from back to front: each is lower on the canvas (larger base) and darker, and
    // later layers cover the lower parts of earlier ones.
    struct Layer {
        double base, amp, scale;
        Col top, bottom;
        int seed;
    };
    const Layer layers[] = {
        {360, 150, 190, rgb(0x2b5a51), rgb(0x1b4039), 3},
        {430, 130, 150, rgb(0x1c4239), rgb(0x11302a), 5},
        {510, 120, 120, rgb(0x102c25), rgb(0x0a1f1a), 9},
        {585, 90, 95, rgb(0x07160f), rgb(0x040d0a), 13},
    };
    int li = 0;
    for (const Layer& L : layers) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, kH);
        // The ridge line is sampled every 2 px across the full width and closed down to the bottom
        // corners.
        for (int x = 0; x <= kW; x += 2) {
            double n = fbm(x / L.scale, 0.37 * L.seed, 5, L.seed);
            // 1 − |2n − 1| peaks at n = 0.5, and squaring it sharpens the crests. Height is base −
            // amp·ridge²·side; for example, the first layer at an edge with ridge 1 reaches 360 −
            // 150 = 210.
            double ridge = 1 - std::fabs(2 * n - 1);
            // keep the peaks mostly on the sides, where the access page does not cover them
            double side = 0.55 + 0.45 * std::pow(std::fabs((x - 530.0) / 530.0), 0.8);
            // side is 0.55 at x = 530 and rises to 1.0 at x = 0 and x = 1060, which flattens the
            // middle.
            cairo_line_to(cr, x, L.base - L.amp * ridge * ridge * side);
        }
        cairo_line_to(cr, kW, kH);
        cairo_close_path(cr);
        setGrad(cr, linGrad(0, L.base - L.amp, 0, L.base + 60, {{0, L.top}, {1, L.bottom}}));
        cairo_fill(cr);
        // mist at the foot of each layer
        if (li < 3) {
            // Only the first three layers get mist; the nearest layer (li = 3) has none.
            cairo_rectangle(cr, 0, L.base - 40, kW, 110);
            setGrad(cr, linGrad(0, L.base - 40, 0, L.base + 70, {{0, rgb(0x9fd8c4, 0)}, {0.55, rgb(0x9fd8c4, 0.10)}, {1, rgb(0x9fd8c4, 0)}}));
            cairo_fill(cr);
        }
        ++li;
    }
}

// The layer is written pixel by pixel over the body rectangle, with a wide horizontal scale (x /
// 160) against a short vertical one (y / 22) to make streaks.
void mistStreaks(cairo_t* cr, int seed) {
    cairo_surface_t* layer = newSurface(kW, kH);
    unsigned char* d = cairo_image_surface_get_data(layer);
    int stride = cairo_image_surface_get_stride(layer);
    for (int y = 150; y < 630; ++y)
        for (int x = 40; x < 1020; ++x) {
            // Alpha is a = max(0, n − 0.52) × 0.55. The value is stored premultiplied: green = A
            // and red = blue = 0.78·A, so no channel exceeds alpha. For example, n = 0.8 gives A =
            // 39 and c = 30.
            double n = fbm(x / 160.0, y / 22.0, 5, seed);
            double a = std::max(0.0, n - 0.52) * 0.55;
            uint32_t A = static_cast<uint32_t>(a * 255);
            uint32_t c = static_cast<uint32_t>(A * 0.78);
            *reinterpret_cast<uint32_t*>(d + y * stride + x * 4) = (A << 24) | (c << 16) | (A << 8) | c;
        }
    cairo_surface_mark_dirty(layer);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(layer);
}

// A fixed-seed linear congruential generator makes the firefly layout the same on every run.
void fireflies(cairo_t* cr) {
    cairo_surface_t* layer = newSurface(kW, kH);
    cairo_t* lc = cairo_create(layer);
    unsigned seed = 12345;
    auto rnd = [&]() {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 70; ++i) {
        // There are at most 70 fireflies. Any that fall within 20 px of the access page, or in the
        // notice strip below it, are skipped. Skipped ones consume only their two position draws.
        double x = 50 + rnd() * 960, y = 300 + rnd() * 320;
        bool inAccess = x > kAx0 - 20 && x < kAx1 + 20 && y > kAy0 - 20 && y < kAy1 + 20;
        bool inNotice = x > 330 && x < 730 && y > 585;
        if (inAccess || inNotice) continue;
        double r = 0.8 + rnd() * 1.6;
        // About 60 % are jade and the rest are gold. Each one is a radial glow four times its core
        // radius.
        Col c = rnd() < 0.6 ? rgb(0x9ff5d5) : pal::goldLight;
        setGrad(lc, radGrad(x, y, 0, r * 4, {{0, withA(c, 0.9)}, {0.25, withA(c, 0.45)}, {1, withA(c, 0)}}));
        cairo_arc(lc, x, y, r * 4, 0, 2 * M_PI);
        cairo_fill(lc);
    }
    cairo_destroy(lc);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(layer);
}

// This uses its own fixed-seed generator, separate from fireflies. It places 90 dots in the upper
// band y 165..335 with random alpha 0.25..0.85.
void stars(cairo_t* cr) {
    unsigned seed = 777;
    auto rnd = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return ((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 90; ++i) {
        double x = 50 + rnd() * 960, y = 165 + rnd() * 170;
        double a = 0.25 + rnd() * 0.6, r = 0.4 + rnd() * 0.8;
        src(cr, rgb(0xfff6d8, a));
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// The moon is built in layers: a wide translucent halo out to 3.2 r, a lit disc, three faint
// blobs, and a dark terminator. Only the disc is left unclipped; the last two layers are clipped
// to it.
void moon(cairo_t* cr, double cx, double cy, double r) {
    setGrad(cr, radGrad(cx, cy, r * 0.8, r * 3.2, {{0, rgb(0xf6e6a8, 0.35)}, {0.4, rgb(0xb8e0c8, 0.10)}, {1, rgb(0xb8e0c8, 0)}}));
    cairo_arc(cr, cx, cy, r * 3.2, 0, 2 * M_PI);
    cairo_fill(cr);
    setGrad(cr, radGrad(cx - r * 0.3, cy - r * 0.3, r * 0.1, r * 1.05, {{0, rgb(0xfffbe6)}, {0.7, rgb(0xf0dca0)}, {1, rgb(0xd8bd78)}}));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // soft, asymmetric shading instead of sharp craters
    const double blobs[3][3] = {{0.32, -0.18, 0.34}, {-0.22, 0.30, 0.28}, {0.18, 0.42, 0.22}};
    // The disc clip keeps the whole-surface cairo_paint calls below inside the moon.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    for (auto& bl : blobs) {
        double bx = cx + bl[0] * r, by = cy + bl[1] * r, br = bl[2] * r;
        setGrad(cr, radGrad(bx, by, 0, br, {{0, rgb(0xa08448, 0.16)}, {1, rgb(0xa08448, 0)}}));
        cairo_paint(cr);
    }
    // terminator shade on the lower right
    setGrad(cr, radGrad(cx - r * 0.45, cy - r * 0.45, r * 0.9, r * 1.9, {{0, rgb(0x000000, 0)}, {1, rgb(0x0a2a22, 0.45)}}));
    // The radial gradient is centred up and left of the disc and darkens from 0.9 r to 1.9 r, so
    // the lower right ends up shaded.
    cairo_paint(cr);
    cairo_restore(cr);
}

void corner(cairo_t* cr, double x, double y, int sx, int sy, double len) {
    // gold L bracket with a diamond stud
    cairo_new_path(cr);
    // sx and sy (±1) point the arms inward, so one routine draws all four corners. The outer L is
    // len long; the inner L is set 5 px in and is 0.55 len long.
    cairo_move_to(cr, x + sx * len, y);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x, y + sy * len);
    cairo_move_to(cr, x + sx * (len * 0.55), y + sy * 5);
    cairo_line_to(cr, x + sx * 5, y + sy * 5);
    cairo_line_to(cr, x + sx * 5, y + sy * (len * 0.55));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    src(cr, withA(pal::ink, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    setGrad(cr, linGrad(x, y, x + sx * len, y + sy * len, {{0, pal::goldLight}, {1, pal::goldDark}}));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cornerGemPath(cr, x, y, 6);
    src(cr, pal::ink);
    cairo_fill(cr);
    cornerGemPath(cr, x, y, 4.8);
    setGrad(cr, linGrad(x - 5, y - 5, x + 5, y + 5, {{0, pal::cream}, {1, pal::gold}}));
    cairo_fill(cr);
    cornerGemPath(cr, x, y, 2.4);
    src(cr, rgb(0x2fa582));
    cairo_fill(cr);
}

// The layers go from outside in: an ink diamond 1.5 px larger, a gold face, a jade core at 0.68 r,
// and a white glint triangle.
void jadeGem(cairo_t* cr, double cx, double cy, double r) {
    cornerGemPath(cr, cx, cy, r + 1.5);
    src(cr, pal::ink);
    cairo_fill(cr);
    cornerGemPath(cr, cx, cy, r);
    setGrad(cr, linGrad(cx - r, cy - r, cx + r, cy + r, {{0, pal::cream}, {0.5, pal::gold}, {1, pal::goldDark}}));
    cairo_fill(cr);
    cornerGemPath(cr, cx, cy, r * 0.68);
    setGrad(cr, radGrad(cx - r * 0.2, cy - r * 0.25, 0.5, r * 0.8, {{0, rgb(0xb8ffe4)}, {0.45, rgb(0x2a9a78)}, {1, rgb(0x06261d)}}));
    cairo_fill(cr);
    cairo_move_to(cr, cx - r * 0.45, cy - r * 0.05);
    cairo_line_to(cr, cx - r * 0.05, cy - r * 0.45);
    cairo_line_to(cr, cx - r * 0.1, cy - r * 0.15);
    cairo_close_path(cr);
    src(cr, rgb(0xffffff, 0.6));
    cairo_fill(cr);
}

// This is a small two-layer diamond, an ink base with a 3-px gold face over it.
void studs(cairo_t* cr, double x, double y) {
    cornerGemPath(cr, x, y, 4);
    src(cr, pal::ink);
    cairo_fill(cr);
    cornerGemPath(cr, x, y, 3);
    setGrad(cr, linGrad(x - 3, y - 3, x + 3, y + 3, {{0, pal::goldLight}, {1, pal::goldDark}}));
    cairo_fill(cr);
}

void socket(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The first fill is shifted down 0.5 px and left fully visible; the dark recess drawn over it
    // is 0.5 px shorter, so a thin highlight shows along the bottom lip.
    rrect(cr, x - 0.5, y + 0.5, w + 1, h + 1, r);
    src(cr, rgb(0x3d6a5c, 0.6));  // lower lip highlight
    cairo_fill(cr);
    rrect(cr, x - 0.5, y - 0.5, w + 1, h + 0.5, r);
    setGrad(cr, linGrad(0, y, 0, y + h, {{0, rgb(0x010403)}, {1, rgb(0x06130f)}}));
    cairo_fill(cr);
}

}  // namespace

// ------------------------------------------------------------ 149
static void gen149(const std::string& dir) {
    // The layers are painted back to front in the numbered steps. Each later piece covers the
    // edges of the earlier ones: the bar over the body top, and the crest over the bar.
    cairo_surface_t* s = newSurface(kW, kH);
    cairo_t* cr = cairo_create(s);

    // 1. drop shadow of the whole silhouette (partial alpha outside the shape)
    glowLayer(cr, kW, kH, 5, 1.0, [&](cairo_t* g) {
        // The silhouette shadow is shifted 5 px down.
        cairo_translate(g, 0, 5);
        wholeShape(g);
        src(g, rgb(0x000000, 0.62));
        cairo_fill(g);
    });

    // 2. body panel: night scenery
    cairo_save(cr);
    // Everything up to the matching cairo_restore is clipped to the body.
    cairo_new_path(cr);
    bodyPath(cr);
    cairo_clip(cr);
    setGrad(cr, linGrad(0, 150, 0, 630, {{0, rgb(0x071a1a)}, {0.35, rgb(0x123a36)}, {0.62, rgb(0x0c2a25)}, {1, rgb(0x050f0c)}}));
    cairo_paint(cr);
    stars(cr);
    moon(cr, 908, 214, 30);
    mountains(cr);
    mistStreaks(cr, 41);
    fireflies(cr);
    // vignette
    setGrad(cr, radGrad(530, 390, 260, 620, {{0, rgb(0x000000, 0)}, {1, rgb(0x000000, 0.55)}}));
    // The vignette is centred on the body centre (530, 390), clear out to 260 px and darkening
    // towards 620 px.
    cairo_paint(cr);
    // health-gaming notice under the access page
    {
        // These are two centred lines at y 597 and 613, inside the x 330..730, y > 585 area that
        // fireflies keeps clear.
        Font f;
        f.px = 11;
        f.bold = false;
        f.spacing = 0.5;
        const char* lines[2] = {"抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。",
                                "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。"};
        for (int i = 0; i < 2; ++i) {
            cairo_new_path(cr);
            textPath(cr, lines[i], f, 530, 597 + i * 16);
            src(cr, rgb(0xa9cfc0, 0.55));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    // body trims
    goldTrim(cr, bodyPath, 150, 630, 2.2);
    // A second, fainter 1-px line runs 7 px inside the body edge.
    cairo_save(cr);
    rrect(cr, 47, 157, 966, 466, 16);
    src(cr, rgb(0x8c6d30, 0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);

    // 3. access-page frame
    glowLayer(cr, kW, kH, 7, 1.0, [&](cairo_t* g) {
        // There are two glows around the access page: a dark shadow slightly taller at the bottom,
        // then a faint jade ring on the outer frame line.
        cairo_rectangle(g, kAx0 - 10, kAy0 - 8, kAx1 - kAx0 + 20, kAy1 - kAy0 + 22);
        src(g, rgb(0x000000, 0.85));
        cairo_fill(g);
    });
    glowLayer(cr, kW, kH, 4, 0.8, [&](cairo_t* g) {
        cairo_rectangle(g, kAx0 - 12, kAy0 - 12, kAx1 - kAx0 + 24, kAy1 - kAy0 + 24);
        cairo_set_line_width(g, 2);
        src(g, withA(pal::glow, 0.35));
        cairo_stroke(g);
    });
    rrect(cr, kAx0 - 12, kAy0 - 12, kAx1 - kAx0 + 24, kAy1 - kAy0 + 24, 5);
    setGrad(cr, linGrad(0, kAy0 - 12, 0, kAy1 + 12, {{0, rgb(0x12302a)}, {1, rgb(0x07140f)}}));
    cairo_fill(cr);
    rrect(cr, kAx0 - 11.5, kAy0 - 11.5, kAx1 - kAx0 + 23, kAy1 - kAy0 + 23, 5);
    setGrad(cr, linGrad(0, kAy0 - 12, 0, kAy1 + 12, {{0, pal::goldLight}, {0.5, pal::gold}, {1, pal::goldDark}}));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, kAx0 - 4.5, kAy0 - 4.5, kAx1 - kAx0 + 9, kAy1 - kAy0 + 9);
    src(cr, rgb(0x8c6d30, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, kAx0 - 3, kAy0 - 3, kAx1 - kAx0 + 6, kAy1 - kAy0 + 6);
    src(cr, rgb(0x010403));
    cairo_fill(cr);
    cairo_rectangle(cr, kAx0, kAy0, kAx1 - kAx0, kAy1 - kAy0);
    setGrad(cr, radGrad((kAx0 + kAx1) / 2, (kAy0 + kAy1) / 2, 20, 330, {{0, rgb(0x0e2722)}, {1, rgb(0x040c0a)}}));
    cairo_fill(cr);
    // The brackets sit on the four outer frame corners, with sign pairs that point each L into the
    // frame.
    corner(cr, kAx0 - 12, kAy0 - 12, 1, 1, 34);
    corner(cr, kAx1 + 12, kAy0 - 12, -1, 1, 34);
    corner(cr, kAx0 - 12, kAy1 + 12, 1, -1, 34);
    corner(cr, kAx1 + 12, kAy1 + 12, -1, -1, 34);

    // 4. top bar and ears
    cairo_new_path(cr);
    // The bar is painted after the body, so its fill covers the body top between y 150 and 162.
    barPath(cr);
    metalFill(cr, 108, 162);
    cairo_fill(cr);
    // brushed sheen
    cairo_save(cr);
    barPath(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 108, kW, 54);
    setGrad(cr, linGrad(0, 0, kW, 0, {{0, rgb(0x9ff5d5, 0)}, {0.2, rgb(0x9ff5d5, 0.07)}, {0.5, rgb(0x9ff5d5, 0.0)}, {0.8, rgb(0x9ff5d5, 0.07)}, {1, rgb(0x9ff5d5, 0)}}));
    cairo_fill(cr);
    cairo_restore(cr);
    goldTrim(cr, barPath, 108, 162, 2.0);
    // inner groove lines along the bar
    for (double y : {112.5, 157.5}) {
        // There are two 1-px grooves just inside the bar's top and bottom edges.
        cairo_move_to(cr, 38, y);
        cairo_line_to(cr, 1022, y);
        src(cr, rgb(0x8c6d30, 0.5));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // sockets for the four links, and studs between them
    for (double x : kLinkX) socket(cr, x, kLinkY, 85, 25, 6);
    // The studs sit in the gaps outside and between the sockets, which span x 99..184, 242..327,
    // 741..826 and 884..969.
    for (double x : {70.0, 213.5, 355.0, 705.0, 855.5, 990.0}) studs(cr, x, 135.5);
    // raised plates on the bar ends; the right one carries minimise and close
    for (int side = 0; side < 2; ++side) {
        // side 0 draws the mirrored left ear and side 1 the right one. Each gets a shadow 2 px
        // lower, a metal fill and a gold trim.
        glowLayer(cr, kW, kH, 3, 0.8, [&](cairo_t* g) {
            cairo_translate(g, 0, 2);
            earPath(g, side == 1);
            src(g, rgb(0x000000, 0.8));
            cairo_fill(g);
        });
        cairo_new_path(cr);
        earPath(cr, side == 1);
        metalFill(cr, 76, 123);
        cairo_fill(cr);
        goldTrim(cr, [&](cairo_t* c) { earPath(c, side == 1); }, 76, 123, 1.6);
    }
    // This 73 x 35 recess on the right ear is wide enough for two of the 31-px frames from
    // genRoundButton. The medallion after it sits on the left ear.
    socket(cr, 966, 85, 73, 35, 10);
    // left ear: the medallion
    medallion(cr, 58, 99, 17, false);

    // 5. crest with the title
    glowLayer(cr, kW, kH, 6, 1.0, [&](cairo_t* g) {
        // This shadow is drawn before the crest fill, 3 px lower.
        cairo_translate(g, 0, 3);
        crestPath(g);
        src(g, rgb(0x000000, 0.7));
        cairo_fill(g);
    });
    cairo_new_path(cr);
    crestPath(cr);
    setGrad(cr, radGrad(530, 60, 10, 210, {{0, rgb(0x2a6a5a)}, {0.45, rgb(0x123a31)}, {1, rgb(0x06140f)}}));
    cairo_fill(cr);
    cairo_save(cr);
    crestPath(cr);
    cairo_clip(cr);
    // engraved cloud lattice inside the crest
    for (int i = 0; i < 9; ++i) {
        // Nine arcs run from x 380 to 680, alternating between y 132 and 140. They are clipped to
        // the crest.
        double cx = 380 + i * 37.5, cy = 132 + (i % 2) * 8;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 12, M_PI, 2 * M_PI);
        cairo_arc(cr, cx + 6, cy, 6, 0, M_PI);
        src(cr, rgb(0x8c6d30, 0.22));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    goldTrim(cr, crestPath, 8, 178, 2.2);
    // The crest outline is rebuilt at 93 % × 90 % around (530, 100). The stroke comes after
    // cairo_restore, so the 1-px width is not scaled.
    cairo_save(cr);
    cairo_translate(cr, 530, 100);
    cairo_scale(cr, 0.93, 0.9);
    cairo_translate(cr, -530, -100);
    crestPath(cr);
    cairo_restore(cr);
    src(cr, rgb(0xb08a40, 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // the title
    {
        // The title is drawn in three layers: a glow, an ink copy 2 px lower that is both stroked
        // and filled as a shadow, and a gradient fill with a thin dark outline.
        Font f{"P052, Noto Serif CJK SC, serif", 37, true, 1.2};
        const double tx = 530, ty = 74;
        glowLayer(cr, kW, kH, 5, 1.3, [&](cairo_t* g) {
            textPath(g, "ZorvikDuskmere", f, tx, ty);
            src(g, rgb(0x5fffc8, 0.55));
            cairo_fill(g);
        });
        cairo_new_path(cr);
        textPath(cr, "ZorvikDuskmere", f, tx, ty + 2);
        src(cr, withA(pal::ink, 0.9));
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        textPath(cr, "ZorvikDuskmere", f, tx, ty);
        setGrad(cr, linGrad(0, ty - 18, 0, ty + 16, {{0, rgb(0xfffbe8)}, {0.35, pal::goldLight}, {0.55, pal::gold}, {0.62, rgb(0x9a7430)}, {1, pal::goldLight}}));
        cairo_fill_preserve(cr);
        src(cr, rgb(0x3a2a0c, 0.8));
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
        // divider under the title
        for (int side = -1; side <= 1; side += 2) {
            // The divider lines run from 16 to 128 px on each side of the title centre and fade
            // outward; the gem at the centre covers the gap between them.
            cairo_move_to(cr, tx + side * 16, 103);
            cairo_line_to(cr, tx + side * 128, 103);
            setGrad(cr, linGrad(tx, 0, tx + side * 128, 0, {{0, withA(pal::gold, 1)}, {1, withA(pal::gold, 0)}}));
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
        }
        jadeGem(cr, tx, 103, 7);
    }
    // This gem sits where the bar bottom meets the crest notch.
    jadeGem(cr, 530, 160, 9);

    // 6. corner gems and the pendant
    for (double x : {46.0, 1014.0}) {
        // The corner gems sit on the same centres that wholeShape used for the shadow, with a
        // faint jade glow under each.
        glowLayer(cr, kW, kH, 3, 0.8, [&](cairo_t* g) {
            cornerGemPath(g, x, 624, 20);
            src(g, withA(pal::glow, 0.35));
            cairo_fill(g);
        });
        jadeGem(cr, x, 624, 19);
    }
    // The pendant is filled and trimmed like the bar, and a small gem sits on it.
    cairo_new_path(cr);
    pendantPath(cr);
    metalFill(cr, 626, 648);
    cairo_fill(cr);
    goldTrim(cr, pendantPath, 626, 648, 1.6);
    jadeGem(cr, 530, 634, 8);

    cairo_destroy(cr);
    // The threshold 6 is passed before the shaped image is saved.
    clearFaintAlpha(s, 6);
    savePng(s, dir, "149.png");
    cairo_surface_destroy(s);
}

static void genRoundButton(const std::string& dir, const char* name, Glyph g, bool danger) {
    // This makes three 31 x 31 frames stacked vertically for the round ear buttons, with frame f
    // cast to St.
    cairo_surface_t* s = newSurface(31, 93);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < 3; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, f * 31, 31, 31);
        cairo_clip(cr);
        cairo_translate(cr, 0, f * 31);
        gemButton(cr, 0, 0, 31, static_cast<St>(f), g, true, danger);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    savePng(s, dir, name);
    cairo_surface_destroy(s);
}

static void genLink(const std::string& dir, const char* name, const std::string& text) {
    // This makes two 85 x 25 frames stacked vertically, one per state, matching the socket size in
    // gen149.
    cairo_surface_t* s = newSurface(85, 50);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < 2; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, f * 25, 85, 25);
        cairo_clip(cr);
        cairo_translate(cr, 0, f * 25);
        textButton(cr, 0, 0, 85, 25, text, 13, static_cast<St>(f), 2.0);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    savePng(s, dir, name);
    cairo_surface_destroy(s);
}

void genLauncher(const std::string& dir) {
    // Each call writes a separate file; genIcon is not called from here.
    gen149(dir);
    genRoundButton(dir, "138.png", Glyph::Close, true);
    genRoundButton(dir, "152.png", Glyph::Minimise, false);
    genLink(dir, "153.png", "官网首页");
    genLink(dir, "133.png", "帐号充值");
    genLink(dir, "139.png", "游戏客服");
    genLink(dir, "131.png", "游戏论坛");
}

// ------------------------------------------------------------ medallion / icon
void medallion(cairo_t* cr, double cx, double cy, double r, bool detailed) {
    // outer dark edge
    cairo_new_path(cr);
    // The medallion is built as nested discs from outside in: ink at r, gold at 0.96 r, optional
    // dots at 0.88 r, an ink groove at 0.78 r, jade at 0.75 r, then the letter and a glint clipped
    // to the jade.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    src(cr, pal::ink);
    cairo_fill(cr);
    // gold ring
    cairo_arc(cr, cx, cy, r - r * 0.04, 0, 2 * M_PI);
    setGrad(cr, linGrad(cx - r, cy - r, cx + r, cy + r, {{0, pal::cream}, {0.35, pal::goldLight}, {0.6, pal::gold}, {1, pal::goldDark}}));
    cairo_fill(cr);
    if (detailed) {
        // With detailed set, 16 dots are placed every π/8 on the gold ring.
        for (int i = 0; i < 16; ++i) {
            double a = i * M_PI / 8;
            double px = cx + std::cos(a) * r * 0.88, py = cy + std::sin(a) * r * 0.88;
            cairo_arc(cr, px, py, r * 0.035, 0, 2 * M_PI);
            src(cr, rgb(0x5a4018, 0.8));
            cairo_fill(cr);
        }
    }
    // inner ring groove
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    src(cr, pal::ink);
    cairo_fill(cr);
    // jade disc
    cairo_arc(cr, cx, cy, r * 0.75, 0, 2 * M_PI);
    setGrad(cr, radGrad(cx - r * 0.25, cy - r * 0.3, r * 0.05, r * 0.9, {{0, rgb(0x8ff0cc)}, {0.35, rgb(0x2a9a78)}, {0.75, rgb(0x0c4536)}, {1, rgb(0x04180f)}}));
    cairo_fill(cr);
    // Z
    Font f{"P052, Noto Serif CJK SC, serif", r * 1.1, true, 0};
    cairo_new_path(cr);
    textPath(cr, "Z", f, cx + r * 0.02, cy + r * 0.06);
    src(cr, withA(pal::ink, 0.85));
    cairo_fill(cr);
    textPath(cr, "Z", f, cx, cy);
    setGrad(cr, linGrad(0, cy - r * 0.45, 0, cy + r * 0.45, {{0, rgb(0xfffbe8)}, {0.5, pal::goldLight}, {1, pal::gold}}));
    cairo_fill_preserve(cr);
    src(cr, rgb(0x3a2a0c, 0.7));
    // The outline never drops below 0.5 px. For example, r = 17 gives 0.34, so 0.5 is used; the
    // 256-px icon's r ≈ 117.8 gives about 2.4.
    cairo_set_line_width(cr, std::max(0.5, r * 0.02));
    cairo_stroke(cr);
    // glass glint
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r * 0.75, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    // The glint is an ellipse built as a unit circle under a scale. The path keeps its scaled
    // shape after the inner cairo_restore, while the outer restore removes the clip.
    cairo_translate(cr, cx - r * 0.1, cy - r * 0.42);
    cairo_scale(cr, r * 0.55, r * 0.28);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setGrad(cr, linGrad(0, cy - r * 0.7, 0, cy - r * 0.14, {{0, rgb(0xffffff, 0.4)}, {1, rgb(0xffffff, 0)}}));
    cairo_fill(cr);
    cairo_restore(cr);
}

void genIcon(const std::string& dir) {
    struct {
        int size;
        const char* name;
    } sizes[] = {{48, "icon148.png"}, {256, "icon148_256.png"}};
    for (auto& sz : sizes) {
        cairo_surface_t* s = newSurface(sz.size, sz.size);
        cairo_t* cr = cairo_create(s);
        // c is the centre. Only sizes of 128 or more count as big, so only the 256 icon gets the
        // drop shadow and the ring dots. The 48 icon uses radius 23.5, and the 256 icon uses about
        // 117.8.
        double c = sz.size / 2.0;
        bool big = sz.size >= 128;
        if (big) {
            glowLayer(cr, sz.size, sz.size, sz.size * 0.03, 1.0, [&](cairo_t* g) {
                cairo_arc(g, c, c + sz.size * 0.015, c * 0.92, 0, 2 * M_PI);
                src(g, rgb(0x000000, 0.6));
                cairo_fill(g);
            });
        }
        medallion(cr, c, c, big ? c * 0.92 : c - 0.5, big);
        cairo_destroy(cr);
        savePng(s, dir, sz.name);
        cairo_surface_destroy(s);
    }
}

}  // namespace skin
