// The skin PNGs under client/resources/skin/ must match the sizes and frame layouts the
// code relies on, and the launcher background's alpha
// channel must give a shape that contains every button and the access-page rectangle.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

struct Png {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> s{nullptr, cairo_surface_destroy};
    int w = 0, h = 0;
    bool ok() const { return s != nullptr; }
    uint32_t px(int x, int y) const {
        const unsigned char* d = cairo_image_surface_get_data(s.get());
        const int stride = cairo_image_surface_get_stride(s.get());
        uint32_t v = *reinterpret_cast<const uint32_t*>(d + y * stride + x * 4);
        if (cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_RGB24) v |= 0xFF000000u;
        return v;
    }
    int alpha(int x, int y) const { return static_cast<int>(px(x, y) >> 24); }
};

Png load(const std::string& name) {
    Png p;
    const std::string path = std::string(SKIN_DIR) + "/" + name;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return p;
    }
    cairo_surface_flush(s);
    p.s.reset(s);
    p.w = cairo_image_surface_get_width(s);
    p.h = cairo_image_surface_get_height(s);
    return p;
}

struct Expect {
    const char* file;
    int w, h;
};

// Every PNG resource the client uses (ids 131..160; 141 and 159 are not used) and the icon.
const Expect kSizes[] = {
    // launcher
    {"149.png", 1060, 662},  // background, alpha = window shape
    {"138.png", 31, 93},     // close, 3 frames of 31 x 31 stacked
    {"152.png", 31, 93},     // minimise, 3 frames of 31 x 31 stacked
    {"153.png", 85, 50},     // home link 官网首页, 2 frames of 85 x 25
    {"133.png", 85, 50},     // recharge link 帐号充值
    {"139.png", 85, 50},     // service link 游戏客服
    {"131.png", 85, 50},     // forum link 游戏论坛
    // boss-key dialog
    {"132.png", 355, 169},   // background
    {"137.png", 11, 33},     // close, 3 frames of 11 x 11 stacked
    {"156.png", 60, 42},     // OK 确定, 2 frames of 60 x 21
    // game window
    {"143.png", 800, 500},   // caption bar (top 40 rows) and border
    {"147.png", 48, 29},     // logo
    {"136.png", 75, 25},     // close, 3 frames of 25 x 25 side by side
    {"151.png", 75, 25},     // minimise
    {"150.png", 75, 25},     // maximise
    {"157.png", 75, 25},     // restore
    {"154.png", 65, 44},     // server 选服, 2 stacked
    {"134.png", 75, 44},     // clear cache 清除缓存
    {"135.png", 75, 44},     // clearing 正在清理
    {"140.png", 65, 44},     // boss key 老板键
    {"155.png", 75, 44},     // pay 扫码支付
    {"142.png", 136, 198},   // activation, 9 frames of 136 x 22 stacked
    {"158.png", 128, 16},    // spinner, 8 frames of 16 x 16 side by side
    {"160.png", 75, 22},     // service VIP客服
    // customer-service window
    {"144.png", 39, 47},     // icon
    {"145.png", 818, 47},    // title background
    {"146.png", 40, 60},     // close, 3 frames of 40 x 20 stacked
    // application icon (resource 148)
    {"icon148.png", 48, 48},
    {"icon148_256.png", 256, 256},
};

TEST(SkinSizes, EveryImageHasItsExactSize) {
    for (const Expect& e : kSizes) {
        SCOPED_TRACE(e.file);
        Png p = load(e.file);
        ASSERT_TRUE(p.ok()) << "cannot read " << SKIN_DIR << "/" << e.file;
        EXPECT_EQ(p.w, e.w);
        EXPECT_EQ(p.h, e.h);
    }
}

struct Rect {
    const char* what;
    int l, t, r, b;
};

TEST(SkinLauncher, AlphaShapeContainsButtonsAndAccessPage) {
    Png bg = load("149.png");
    ASSERT_TRUE(bg.ok());
    ASSERT_EQ(bg.w, 1060);
    ASSERT_EQ(bg.h, 662);
    // outside the shape: exactly transparent at the four corners
    EXPECT_EQ(bg.alpha(0, 0), 0);
    EXPECT_EQ(bg.alpha(1059, 0), 0);
    EXPECT_EQ(bg.alpha(0, 661), 0);
    EXPECT_EQ(bg.alpha(1059, 661), 0);
    const Rect rects[] = {
        {"access page", 255, 211, 805, 565},
        {"close", 1005, 87, 1036, 118},
        {"minimise", 969, 87, 1000, 118},
        {"home", 99, 123, 184, 148},
        {"recharge", 884, 123, 969, 148},
        {"service", 741, 123, 826, 148},
        {"forum", 242, 123, 327, 148},
    };
    for (const Rect& r : rects) {
        int holes = 0;
        for (int y = r.t; y < r.b; ++y)
            for (int x = r.l; x < r.r; ++x)
                if (bg.alpha(x, y) == 0) ++holes;
        EXPECT_EQ(holes, 0) << r.what << " rectangle has transparent pixels";
    }
    // the web page sits on an opaque backing
    int translucent = 0;
    for (int y = 211; y < 565; ++y)
        for (int x = 255; x < 805; ++x)
            if (bg.alpha(x, y) != 255) ++translucent;
    EXPECT_EQ(translucent, 0);
}

// Worker threads draw the activation frames and the spinner frames straight onto the window,
// each over the previous one, so these images must be fully opaque.
TEST(SkinGame, ThreadDrawnImagesAreOpaque) {
    for (const char* f : {"142.png", "158.png"}) {
        SCOPED_TRACE(f);
        Png p = load(f);
        ASSERT_TRUE(p.ok());
        int translucent = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (p.alpha(x, y) != 255) ++translucent;
        EXPECT_EQ(translucent, 0);
    }
}

// The spinner is drawn at (4, 4) of the clear-cache button while image 135 is shown: the
// well there is the same in both frames and has the spinner's background colour.
TEST(SkinGame, SpinnerWellMatchesSpinnerBackground) {
    Png b = load("135.png");
    Png sp = load("158.png");
    ASSERT_TRUE(b.ok());
    ASSERT_TRUE(sp.ok());
    const uint32_t well = sp.px(0, 0);
    for (int frame = 0; frame < 2; ++frame)
        for (int y = 4; y < 20; ++y)
            for (int x = 4; x < 20; ++x) EXPECT_EQ(b.px(x, frame * 22 + y), well) << x << "," << y;
}

// The boss-key dialog is a plain (non-layered) window: its background is opaque.
TEST(SkinBossKey, BackgroundIsOpaque) {
    Png p = load("132.png");
    ASSERT_TRUE(p.ok());
    int translucent = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.alpha(x, y) != 255) ++translucent;
    EXPECT_EQ(translucent, 0);
}

}  // namespace
