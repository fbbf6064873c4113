/*
 * Animates the clear-cache button from a detached thread, drawing one frame every 80 ms while
 * NextSpinnerFrame decides from the cleaning flag whether another pass follows. Every window
 * access goes through the link, so a stopped link ends the thread at its next draw or sleep.
 */
#include "cleaning_spinner.h"

#include <thread>

#include "platform/window.h"
#include "worker_rules.h"

namespace game_workers {
namespace {

void RunSpinner(const SpinnerTarget& target, WorkerLink& link) {
  int frame = 0;
  while (frame >= 0) {
    if (target.frames) {
      const platform::RECT source = SpinnerSource(frame);
      const platform::RECT dest = SpinnerDestination(target.button->Get());
      bool running = link.Touch([&] {
        platform::CWindowDC dc(target.window);
        if (!dc.ok()) return;
        platform::Graphics g(dc.surface());
        g.DrawImage(*target.frames, dest, source.left, source.top, source.Width(), source.Height());
      });
      if (!running) return;
    }
    if (!link.Sleep(kSpinnerPeriodMs)) return;
    frame = NextSpinnerFrame(frame, target.cleaning->load() != 0);
  }
  // After the last pass the button is invalidated so the window repaints it without the spinner;
  // this is skipped when the link stopped meanwhile.
  link.Touch([&] {
    const platform::RECT button = target.button->Get();
    platform::InvalidateRect(target.window, &button, platform::FALSE);
  });
}

}  // namespace

void StartSpinner(SpinnerTarget target, std::shared_ptr<WorkerLink> link) {
  std::thread([target = std::move(target), link = std::move(link)] { RunSpinner(target, *link); }).detach();
}

}  // namespace game_workers
