#pragma once
// The customer-service flags that the game window shares with its service workers.
#include <atomic>

namespace game_service {

struct ServiceState {
  // 1 while the service button blinks; the frame's painting leaves the button out meanwhile.
  std::atomic<int> blinkActive{0};
  // 1 until the chat window closes; never set again for this window: the heartbeat stops for good.
  std::atomic<int> heartbeatRun{1};
  // 1 once the module has given a chat page; cleared when the chat window closes.
  std::atomic<int> linkRequested{0};
};

}  // namespace game_service
