// The game window's first placement and caption layout from screen and image sizes.
#include <gtest/gtest.h>

#include <string>

#include "game/caption_layout.h"

using platform::RECT;

namespace {

// The sizes of the shipped button images: pay, server, clear-cache, boss-key (two stacked
// frames), minimise, maximise, close (three frames side by side).
const CaptionImageSizes kSkin{{75, 44}, {65, 44}, {75, 44}, {65, 44}, {75, 25}, {75, 25}, {75, 25}};

struct PlacementCase {
  int screenW, screenH;
  InitialPlacement expected;
};

TEST(GamePlacement, SizeAndPositionFollowTheScreen) {
  // y is (screenH - 37 - height) / 2 truncated and x centres the width, e.g. 1920x1080 gives (1080
  // - 37 - 820) / 2 = 111 and (1920 - 1300) / 2 = 310.
  const PlacementCase cases[] = {
      {1280, 800, {0, 21, 1280, 720}},
      {1920, 1080, {310, 111, 1300, 820}},
      {1300, 819, {0, 21, 1300, 739}},
      {1300, 820, {0, -18, 1300, 820}},  // (820 - 37 - 820) / 2 rounds towards zero
      {1299, 1000, {0, 71, 1299, 820}},
      {1024, 768, {0, 21, 1024, 688}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
    InitialPlacement p = ComputeInitialPlacement(c.screenW, c.screenH);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
  }
}

TEST(CaptionLayoutRow, ButtonsAtWidth1300) {
  CaptionLayout l = ComputeCaptionLayout(1300, kSkin, RECT{}, RECT{});
  struct Row {
    const char* name;
    RECT actual, expected;
  };
  // Stacked images halve in height, 44 / 2 = 22, giving y 9..31 with 5-pixel gaps. Three-frame
  // images are a third as wide, 75 / 3 = 25, giving y 7..32 with 3-pixel gaps. Boss-key and
  // minimise are 8 pixels apart.
  const Row rows[] = {
      {"pay", l.pay, {909, 9, 984, 31}},
      {"server", l.server, {989, 9, 1054, 31}},
      {"clear-cache", l.clearCache, {1059, 9, 1134, 31}},
      {"boss-key", l.bossKey, {1139, 9, 1204, 31}},
      {"minimise", l.minimize, {1212, 7, 1237, 32}},
      {"maximise", l.maximize, {1240, 7, 1265, 32}},
      {"close", l.close, {1268, 7, 1293, 32}},
  };
  for (const Row& r : rows) EXPECT_EQ(r.actual, r.expected) << r.name;
}

TEST(CaptionLayoutRow, RowKeepsItsDistanceFromTheRightEdge) {
  for (int w : {1050, 1300, 1920}) {
    CaptionLayout l = ComputeCaptionLayout(w, kSkin, RECT{}, RECT{});
    // Each button keeps a fixed offset from w; close, for example, always ends 7 pixels short of
    // the right edge.
    EXPECT_EQ(l.pay, (RECT{w - 391, 9, w - 316, 31})) << w;
    EXPECT_EQ(l.bossKey, (RECT{w - 161, 9, w - 96, 31})) << w;
    EXPECT_EQ(l.close, (RECT{w - 32, 7, w - 7, 32})) << w;
  }
}

TEST(CaptionLayoutDrag, EndsFivePixelsLeftOfTheLeftmostButton) {
  struct Case {
    const char* name;
    bool activation, service;
    int dragRight;
    RECT activationRect, serviceRect;
  };
  // dragRight is the leftmost button's left edge minus 5: 909 - 5 = 904 for pay, 768 - 5 = 763
  // with activation, and 688 - 5 = 683 with service after activation.
  const Case cases[] = {
      {"neither", false, false, 904, {}, {}},
      {"activation", true, false, 763, {768, 9, 904, 31}, {}},
      {"service after activation", true, true, 683, {768, 9, 904, 31}, {688, 9, 763, 31}},
      {"service alone", false, true, 824, {}, {829, 9, 904, 31}},
  };
  for (const Case& c : cases) {
    RECT activation = c.activation ? ActivationRect(1300) : RECT{};
    // ServiceRect takes whether activation is present, and sits left of it when it is (688 against
    // 768).
    RECT service = c.service ? ServiceRect(1300, c.activation) : RECT{};
    CaptionLayout l = ComputeCaptionLayout(1300, kSkin, activation, service);
    EXPECT_EQ(l.drag, (RECT{0, 0, c.dragRight, 40})) << c.name;
    EXPECT_EQ(l.activation, c.activationRect) << c.name;
    EXPECT_EQ(l.service, c.serviceRect) << c.name;
  }
}

TEST(CaptionLayoutImages, SizesComeFromTheImagesAndMissingOnesCountAsZero) {
  CaptionImageSizes sizes = kSkin;
  sizes.server = {80, 50};   // wider and taller: pushes the buttons right of it
  sizes.close = {};          // absent
  CaptionLayout l = ComputeCaptionLayout(1300, sizes, RECT{}, RECT{});
  // 80 x 50 halves to 80 x 25, so server spans 989..1069. The buttons to its right shift by the
  // extra 15 pixels: clear-cache from 1074, boss-key from 1154, minimise from 1227.
  EXPECT_EQ(l.server, (RECT{989, 9, 1069, 34}));
  EXPECT_EQ(l.clearCache, (RECT{1074, 9, 1149, 34})) << "ends where the server button ends";
  EXPECT_EQ(l.bossKey, (RECT{1154, 9, 1219, 34}));
  EXPECT_EQ(l.minimize, (RECT{1227, 7, 1252, 32}));
  // Close, with no image, has zero width.
  EXPECT_EQ(l.close.Width(), 0);
  EXPECT_EQ(l.close.bottom, 32) << "ends where minimise ends";
}

}  // namespace
