#pragma once
// The animated activation button of the game window's caption bar. While the account is not
// bound the window arms the animation at creation; 150 ms later (and once the window is visible,
// re-checked every 50 ms by a timer, never by waiting) a worker thread draws the nine frames of
// the button strip into the activation rectangle, 150 ms each, cycle after cycle. After a cycle in
// which the account became bound it empties the activation rectangle and invalidates the caption
// strip, so that the button disappears.
//
// Stop() (or the destructor), called when the window closes, cuts the worker off: it is woken, it
// draws no further frame and touches neither the window nor anything the window owns.
#include <functional>
#include <memory>

#include "platform/draw.h"
#include "platform/types.h"
#include "platform/window.h"
#include "shared_rect.h"
#include "worker_link.h"

namespace game_workers {

class ActivationAnimation {
 public:
  // `window`: the game window; `frames`: the 9-frame strip (may be null: the thread draws nothing
  // and ends); `rect`: the activation rectangle the window lays out and hit-tests with;
  // `accountBound`: reads the launcher's account-bound flag, on the user-interface thread only and
  // never after Stop().
  ActivationAnimation(platform::CWnd& window, std::shared_ptr<const platform::Image> frames,
                      std::shared_ptr<SharedRect> rect, std::function<bool()> accountBound);
  ~ActivationAnimation();
  ActivationAnimation(const ActivationAnimation&) = delete;
  ActivationAnimation& operator=(const ActivationAnimation&) = delete;

  // At creation, while the account is not bound: timer 1001 with 150 ms.
  void Arm();
  // The window's timer handler hands every timer here first: true when it was the animation's.
  bool OnTimer(platform::UINT_PTR id);
  // Whether the worker thread has been started.
  bool Started() const { return started_; }
  void Stop();

 private:
  platform::CWnd& window_;
  std::shared_ptr<const platform::Image> frames_;
  std::shared_ptr<SharedRect> rect_;
  std::function<bool()> accountBound_;
  std::shared_ptr<WorkerLink> link_;
  bool started_ = false;
};

}  // namespace game_workers
