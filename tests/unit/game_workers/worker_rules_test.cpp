// The workers' plain rules: spinner and activation frames, their rectangles, the names kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "worker_rules.h"

using namespace game_workers;
using platform::RECT;

namespace {

// The frames the spinner shows when the clearing ends after `passesWhileCleaning` frames.
std::vector<int> SpinnerRun(int framesWhileCleaning) {
  std::vector<int> shown;
  int frame = 0;
  while (frame >= 0 && shown.size() < 100) {
    shown.push_back(frame);
    frame = NextSpinnerFrame(frame, static_cast<int>(shown.size()) < framesWhileCleaning);
  }
  return shown;
}

TEST(SpinnerFrames, FirstPassShowsFrameZeroLaterPassesStartAtOne) {
  struct Case {
    int framesWhileCleaning;
    std::vector<int> shown;
  } cases[] = {
      // The clearing is over before the first pass ends: the pass completes, then it stops.
      {1, {0, 1, 2, 3, 4, 5, 6, 7}},
      {8, {0, 1, 2, 3, 4, 5, 6, 7}},
      // Still cleaning at the end of the first pass: a second pass without frame 0.
      {9, {0, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7}},
      {15, {0, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7}},
      {16, {0, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(SpinnerRun(c.framesWhileCleaning), c.shown) << c.framesWhileCleaning;
}

TEST(SpinnerFrames, SourcesAndDestination) {
  struct Case {
    int frame;
    RECT source;
  } cases[] = {{0, {0, 0, 16, 16}}, {1, {16, 0, 32, 16}}, {7, {112, 0, 128, 16}}};
  for (const Case& c : cases) EXPECT_EQ(SpinnerSource(c.frame), c.source) << c.frame;
  // The clear-cache button at W = 1300 is (1059, 9, 1134, 31): the spinner goes 4 pixels inside.
  EXPECT_EQ(SpinnerDestination(RECT{1059, 9, 1134, 31}), (RECT{1063, 13, 1079, 29}));
  EXPECT_EQ(SpinnerDestination(RECT{0, 0, 75, 22}), (RECT{4, 4, 20, 20}));
}

TEST(ActivationFrames, NineRowsOfTheStrip) {
  struct Case {
    int frame;
    RECT source;
  } cases[] = {{0, {0, 0, 136, 22}}, {1, {0, 22, 136, 44}}, {4, {0, 88, 136, 110}}, {8, {0, 176, 136, 198}}};
  for (const Case& c : cases) EXPECT_EQ(ActivationSource(c.frame), c.source) << c.frame;
  // The last frame ends at the strip's bottom row.
  EXPECT_EQ(ActivationSource(kActivationFrames - 1).bottom, 198);
  EXPECT_EQ(CaptionStrip(1300), (RECT{0, 0, 1300, 40}));
  EXPECT_TRUE(kNoActivationRect.IsEmpty());
}

TEST(SweepNames, DesktopIniInAnyLetterCaseIsKept) {
  struct Case {
    std::wstring name;
    bool kept;
  } cases[] = {
      {L"desktop.ini", true},   {L"DESKTOP.INI", true},   {L"Desktop.Ini", true},  {L"dEsKtOp.iNi", true},
      {L"desktop.ini.bak", false}, {L"xdesktop.ini", false}, {L"desktop.in", false}, {L"desktop_ini", false},
      {L"", false},             {L"index.dat", false},    {L"desktop.ini ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsKeptInSweep(c.name), c.kept) << std::string(c.name.begin(), c.name.end());
}

}  // namespace
