#pragma once
// The service button's blinking. On the module's news the window arms the blink; once the window
// is visible (re-checked by a timer, never by waiting) a worker thread first asks the module for
// the chat page when none was asked for yet, then blinks the button in phases of 600 ms: it draws
// image 160 into the service rectangle, and one phase later invalidates the rectangle, so that
// the window's repaint (which leaves the button out while blinking) takes it away. The drawn
// button thus stays for a whole phase: a flash that lasted only until the next repaint would
// mostly never reach the screen. When the blinking stops (the flag turns 0) the worker
// invalidates the caption strip so that the button is painted again.
//
// Stop() (or the destructor), called when the window closes, cuts the worker off: it draws no
// further flash and touches neither the window nor anything the window owns.
#include <functional>
#include <memory>

#include "game/workers/shared_rect.h"
#include "game/workers/worker_link.h"
#include "platform/draw.h"
#include "platform/window.h"
#include "service_state.h"

namespace game_service {

// The timer that starts the blink once the window is visible.
constexpr platform::UINT_PTR kBlinkStartTimerId = 1003;
constexpr unsigned kBlinkVisibilityPollMs = 50;
// One phase: flash, then nothing; a flash every two phases.
constexpr unsigned kBlinkPhaseMs = 600;

class ServiceBlink {
 public:
  // `image`: the service button (may be null: nothing is drawn); `rect`: the service rectangle
  // the window lays out.
  ServiceBlink(platform::CWnd& window, std::shared_ptr<const platform::Image> image,
               std::shared_ptr<game_workers::SharedRect> rect, std::shared_ptr<ServiceState> state);
  ~ServiceBlink();
  ServiceBlink(const ServiceBlink&) = delete;
  ServiceBlink& operator=(const ServiceBlink&) = delete;

  // Message 1226: the blink flag is set; unless a worker blinks already (or waits for the window
  // to show), a new one starts as soon as the window is visible. `requestLink` runs on the worker before the
  // flashing when the state's link-requested flag is 0; it must not touch the window.
  void Start(std::function<void()> requestLink);
  // The window's timer handler hands every timer here first: true when it was the blink's.
  bool OnTimer(platform::UINT_PTR id);
  // Workers started so far (for tests).
  int Started() const { return started_; }
  void Stop();

 private:
  platform::CWnd& window_;
  std::shared_ptr<const platform::Image> image_;
  std::shared_ptr<game_workers::SharedRect> rect_;
  std::shared_ptr<ServiceState> state_;
  std::function<void()> requestLink_;
  std::shared_ptr<game_workers::WorkerLink> link_;
  std::shared_ptr<bool> running_ = std::make_shared<bool>(false);  // the worker blinks (UI thread only)
  bool armed_ = false;
  int started_ = 0;
};

}  // namespace game_service
