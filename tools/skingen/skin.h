// skingen: procedural skin art for the Zorvikdkmr client.
// Shared drawing helpers (Cairo + PangoCairo) and the per-window generators.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace skin {

// ---------------------------------------------------------------- colours
struct Col {
    double r = 0, g = 0, b = 0, a = 1;
};
Col rgb(uint32_t hex, double a = 1.0);
Col mix(Col x, Col y, double t);
Col withA(Col c, double a);
void src(cairo_t* cr, Col c);

// The palette: dark jade bodies, antique gold trim, cyan-jade glow.
namespace pal {
inline const Col ink = {0.020, 0.047, 0.043};       // near-black green
inline const Col jadeDeep = {0.035, 0.110, 0.094};
inline const Col jade = {0.075, 0.235, 0.200};
inline const Col jadeLight = {0.180, 0.470, 0.400};
inline const Col glow = {0.420, 1.000, 0.820};      // hover glow
inline const Col goldDark = {0.450, 0.310, 0.110};
inline const Col gold = {0.820, 0.650, 0.330};
inline const Col goldLight = {0.990, 0.900, 0.620};
inline const Col cream = {1.000, 0.975, 0.880};
inline const Col ember = {0.900, 0.360, 0.120};
}  // namespace pal

// ---------------------------------------------------------------- surfaces
cairo_surface_t* newSurface(int w, int h);
void savePng(cairo_surface_t* s, const std::string& dir, const std::string& name);
// In-place approximate Gaussian blur (three box passes) of a premultiplied ARGB32 surface.
void blur(cairo_surface_t* s, double radius);
// Set alpha (and colour) of every pixel with alpha <= threshold to exactly 0.
void clearFaintAlpha(cairo_surface_t* s, int threshold);
// Force every pixel opaque by compositing it over colour c.
void flattenOver(cairo_surface_t* s, Col c);

// ---------------------------------------------------------------- paths & paints
void rrect(cairo_t* cr, double x, double y, double w, double h, double r);
using Stops = std::initializer_list<std::pair<double, Col>>;
cairo_pattern_t* linGrad(double x0, double y0, double x1, double y1, Stops stops);
cairo_pattern_t* radGrad(double cx, double cy, double r0, double r1, Stops stops);
void setGrad(cairo_t* cr, cairo_pattern_t* p);  // sets as source and releases it

// Draws `shape` (which must build and fill in its own cairo_t, in target coordinates)
// into a scratch layer of size w x h, blurs it, and composites it onto cr `times` times.
void glowLayer(cairo_t* cr, int w, int h, double radius, double times,
               const std::function<void(cairo_t*)>& shape);

// Value noise / fractal noise in [0,1].
double noise2(double x, double y, int seed);
double fbm(double x, double y, int octaves, int seed);

// ---------------------------------------------------------------- text
struct Font {
    const char* family = "Noto Sans CJK SC";
    double px = 12;
    bool bold = true;
    double spacing = 0;  // extra letter spacing in px
};
// Adds the outline of `utf8` to the current path, its ink box centred at (cx, cy).
void textPath(cairo_t* cr, const std::string& utf8, const Font& f, double cx, double cy);
// Adds the outline with the logical box's left/top at (x, y).
void textPathAt(cairo_t* cr, const std::string& utf8, const Font& f, double x, double y);
double textWidth(const std::string& utf8, const Font& f);

// ---------------------------------------------------------------- widgets
enum class St { Normal = 0, Hover = 1, Pressed = 2 };

enum class Theme { Jade, Ember, Parchment };

// A bevelled plaque (rounded rect) in the given state; the glow of the hover state
// extends up to `glowRoom` px outside the plaque.
void plaque(cairo_t* cr, double x, double y, double w, double h, double r, St st,
            Theme th = Theme::Jade);
// Gold engraved label centred at (cx, cy).
void label(cairo_t* cr, const std::string& text, const Font& f, double cx, double cy, St st,
           Theme th = Theme::Jade);
// A whole text button frame: plaque inset by `inset` plus its label.
void textButton(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
                double fontPx, St st, double inset = 1.0, Theme th = Theme::Jade);

// Round / rounded-square gem button with a glyph drawn by `glyph` (in unit box centred at 0,0
// scaled to the button).
enum class Glyph { Close, Minimise, Maximise, Restore };
void gemButton(cairo_t* cr, double x, double y, double size, St st, Glyph g, bool round,
               bool danger);
void drawGlyph(cairo_t* cr, Glyph g, double cx, double cy, double s, double lineW);

// ---------------------------------------------------------------- generators
void genLauncher(const std::string& dir);   // 149 138 152 153 133 139 131
void genIcon(const std::string& dir);       // icon148.png, icon148_256.png
void genBossKey(const std::string& dir);    // 132 137 156
void genGameWindow(const std::string& dir); // 143 147 136 151 150 157 154 134 135 140 155 142 158 160
void genVipMsg(const std::string& dir);     // 144 145 146

// Shared by the icon and the launcher: a jade medallion with a gold "Z" of radius r at (cx, cy).
void medallion(cairo_t* cr, double cx, double cy, double r, bool detailed);

// The caption bar's colour at row y (0..39) of image 143; the activation button bakes
// its corners over it.
Col captionColour(double y);
// The flat colour of the spinner well in image 135 (and behind the spinner frames 158).
Col spinnerWell();

}  // namespace skin
