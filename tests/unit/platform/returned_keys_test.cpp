// Key events the browser engine hands back to the window: the same event once more is told
// apart from a new one.
#include <gtest/gtest.h>

#include "platform/returned_keys.h"

namespace {

TEST(ReturnedKeys, OnlyTheSameEventAgainIsReturned) {
  struct Event {
    bool press;
    std::uint32_t time;
    unsigned key;
    bool returned;
  };
  // By these cases, an event counts as handed back only when its press flag, time and key all
  // equal an earlier event's. A zero time is never matched, and a match still holds after events
  // for other keys went by.
  const struct Case {
    const char* name;
    std::vector<Event> events;
  } cases[] = {
      {"a press handed back", {{true, 100, 75, false}, {true, 100, 75, true}}},
      {"a held key's repeats are new", {{true, 100, 75, false}, {true, 130, 75, false}, {true, 130, 75, true}}},
      {"the release at the press's time is new", {{true, 100, 75, false}, {false, 100, 75, false}}},
      {"another key at the same time is new", {{true, 100, 75, false}, {true, 100, 76, false}}},
      {"a release handed back", {{false, 140, 75, false}, {false, 140, 75, true}}},
      {"no time stamp: always new", {{true, 0, 75, false}, {true, 0, 75, false}}},
      {"handed back after other keys went by",
       {{true, 100, 75, false}, {true, 101, 30, false}, {false, 102, 30, false}, {true, 100, 75, true}}},
  };
  for (const Case& c : cases) {
    // A new ReturnedKeys for each case, so what one case recorded cannot mark the next case's
    // events as returned.
    platform::ReturnedKeys keys;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      const Event& e = c.events[i];
      EXPECT_EQ(keys.Returned(e.press, e.time, e.key), e.returned) << c.name << ", event " << i;
    }
  }
}

}  // namespace
