#pragma once
// Where the customer-service module's news meets the game window. The module calls back on a
// thread of its own, possibly after the game window is gone; the window registers here while it
// exists, and the chat page address lives here, guarded, so that whichever thread writes it and
// the user-interface thread that reads it never race and nobody reaches a window that is gone.
#include <mutex>
#include <string>

#include "platform/types.h"

namespace game_service {

class ChatMailbox {
 public:
  // The one mailbox of the process (it lives until the process ends, so that a module thread
  // calling back during the process's exit still finds it).
  static ChatMailbox& Instance();

  // The game window that receives the news from now on; the chat page starts empty.
  void Register(platform::HWND game);
  // Forgets `game` (nothing when another window is registered) and its chat page.
  void Unregister(platform::HWND game);

  // Stores `page` as the chat page of `game` and posts `message` (wParam `wParam`) to it, only
  // while `game` is the registered window. False when nothing was posted.
  bool StoreAndPost(platform::HWND game, std::wstring page, platform::UINT message, platform::WPARAM wParam);
  // The module's news: stores `page` for the registered window and posts it the blink message.
  // Without a window nothing is stored and the result is 0.
  int Deliver(std::wstring page);
  // The chat page of `game` (empty when it is not the registered window).
  std::wstring Page(platform::HWND game) const;

 private:
  ChatMailbox() = default;
  mutable std::mutex mutex_;
  platform::HWND game_ = nullptr;
  std::wstring page_;
};

// The function handed to the module's "ongetlok": `text` is the chat page address in UTF-8.
int OnServiceNews(const char* text);

}  // namespace game_service
