// Splitting the OpenGame payload into game URL and server caption.
#include <gtest/gtest.h>

#include "web/open_game.h"

namespace {

// gameUrl, second and caption are the three fields expected after splitting the payload on '|'.
struct SplitCase {
  const wchar_t* payload;
  const wchar_t* gameUrl;
  const wchar_t* second;
  const wchar_t* caption;
};

class OpenGameSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(OpenGameSplit, Fields) {
  const SplitCase& c = GetParam();
  OpenGameFields f = SplitOpenGamePayload(c.payload);
  EXPECT_EQ(f.gameUrl, c.gameUrl);
  EXPECT_EQ(f.second, c.second);
  EXPECT_EQ(f.caption, c.caption);
}

// The first '|' ends the URL. With only one '|' the rest becomes the caption, not second: "A|B"
// gives second "" and caption "B". Anything after the second '|', further bars included, stays in
// the caption: "A|B|C|D" gives "C|D".
INSTANTIATE_TEST_SUITE_P(
    Table, OpenGameSplit,
    ::testing::Values(SplitCase{L"A|B|C", L"A", L"B", L"C"},
                      SplitCase{L"A|B", L"A", L"", L"B"},
                      SplitCase{L"A|B|C|D", L"A", L"B", L"C|D"},
                      SplitCase{L"A", L"A", L"", L""},
                      SplitCase{L"", L"", L"", L""},
                      SplitCase{L"|", L"", L"", L""},
                      SplitCase{L"||", L"", L"", L""},
                      SplitCase{L"A||C", L"A", L"", L"C"},
                      SplitCase{L"|B|C", L"", L"B", L"C"},
                      SplitCase{L"A|B|", L"A", L"B", L""},
                      SplitCase{L"http://127.0.0.1:18080/game/play/?s=1|x|青龙一区",
                                L"http://127.0.0.1:18080/game/play/?s=1", L"x", L"青龙一区"}));

}  // namespace
