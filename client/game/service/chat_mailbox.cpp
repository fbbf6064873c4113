/*
 * One process-wide slot, guarded by a mutex, pairs the registered game window with its chat page.
 * Module threads store a page and post to the window; the UI thread reads the page back through
 * Page for the same handle.
 */
#include "chat_mailbox.h"

#include "launcher_host/client_messages.h"
#include "platform/text.h"
#include "platform/window.h"

namespace game_service {

ChatMailbox& ChatMailbox::Instance() {
  // Never deleted, so no static destructor tears it down under a module thread that calls late.
  static auto* mailbox = new ChatMailbox;
  return *mailbox;
}

void ChatMailbox::Register(platform::HWND game) {
  std::lock_guard lock(mutex_);
  game_ = game;
  page_.clear();
}

void ChatMailbox::Unregister(platform::HWND game) {
  std::lock_guard lock(mutex_);
  if (game_ != game) return;
  game_ = nullptr;
  page_.clear();
}

bool ChatMailbox::StoreAndPost(platform::HWND game, std::wstring page, platform::UINT message,
                               platform::WPARAM wParam) {
  std::lock_guard lock(mutex_);
  if (!game || game_ != game) return false;
  page_ = std::move(page);
  // The post is made while the lock is held, so Unregister cannot clear the window between the
  // handle check and the post.
  return platform::PostMessage(game_, message, wParam, 0) != 0;
}

int ChatMailbox::Deliver(std::wstring page) {
  std::lock_guard lock(mutex_);
  if (!game_) return 0;
  page_ = std::move(page);
  // PostMessage's result becomes the module's int answer: nonzero once the blink message is
  // queued.
  return platform::PostMessage(game_, WM_SERVICE_BLINK, 0, 0);
}

std::wstring ChatMailbox::Page(platform::HWND game) const {
  std::lock_guard lock(mutex_);
  return game && game_ == game ? page_ : std::wstring();
}

int OnServiceNews(const char* text) {
  return ChatMailbox::Instance().Deliver(text ? platform::Utf8ToWide(text) : std::wstring());
}

}  // namespace game_service
