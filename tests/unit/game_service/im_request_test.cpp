/*
 * Checks how an IM request string is split into seven fields and when it starts the service. Only
 * values that are followed by a bar are taken: a value after the last bar is dropped, and values
 * after the seventh are ignored. Empty values still take their places. The service starts only
 * when the request holds at least one bar.
 */
#include <gtest/gtest.h>

#include "game/service/im_request.h"

using game_service::ImFields;
using game_service::SplitImRequest;
using game_service::StartsService;

namespace {

struct SplitCase {
  const wchar_t* name;
  const wchar_t* request;
  bool starts;
  ImFields fields;
};

// In the empty-request row the expected fields are a value-initialized ImFields, while the no-bar
// row spells out seven empty strings.
const SplitCase kCases[] = {
    {L"two values, one bar: the second value is dropped", L"alpha|beta", true, {L"alpha", L"", L"", L"", L"", L"", L""}},
    {L"seven values, final bar", L"a|10001|dkmr|7|name|lv|vip|", true,
     {L"a", L"10001", L"dkmr", L"7", L"name", L"lv", L"vip"}},
    {L"seven values, no final bar: the last is dropped", L"a|10001|dkmr|7|name|lv|vip", true,
     {L"a", L"10001", L"dkmr", L"7", L"name", L"lv", L""}},
    {L"more than seven values: the rest is ignored", L"1|2|3|4|5|6|7|8|9|", true, {L"1", L"2", L"3", L"4", L"5", L"6", L"7"}},
    {L"empty values keep their places", L"||x||y|", true, {L"", L"", L"x", L"", L"y", L"", L""}},
    {L"only a bar", L"|", true, {L"", L"", L"", L"", L"", L"", L""}},
    {L"Chinese values", L"玩家|一区|", true, {L"玩家", L"一区", L"", L"", L"", L"", L""}},
    {L"empty request", L"", false, {}},
    {L"no bar at all", L"uid=7&g=dkmr&type=cs", false, {L"", L"", L"", L"", L"", L"", L""}},
};

TEST(ImRequest, SplitsIntoSevenFieldsAndStartsOnlyWithABar) {
  for (const SplitCase& c : kCases) {
    // The trace gives the row index, taken as the pointer difference from the start of kCases.
    SCOPED_TRACE(testing::Message() << "case " << (&c - kCases));
    EXPECT_EQ(StartsService(c.request), c.starts);
    EXPECT_EQ(SplitImRequest(c.request), c.fields);
  }
}

}  // namespace
