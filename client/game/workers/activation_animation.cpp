/*
 * Animates the activation button on a detached thread. A timer waits until the window is visible,
 * then RunAnimation draws the frames in turn into the shared rectangle and, after each full cycle,
 * asks the user-interface thread whether the account is bound. Once bound, it empties the
 * rectangle and repaints the caption strip. Stop ends the worker through the WorkerLink and kills
 * a pending timer.
 */
#include "activation_animation.h"

#include <thread>

#include "worker_rules.h"

namespace game_workers {
namespace {

struct AnimationJob {
  platform::HWND window;
  std::shared_ptr<const platform::Image> frames;
  std::shared_ptr<SharedRect> rect;
  std::function<bool()> accountBound;
  std::shared_ptr<WorkerLink> link;
};

void RunAnimation(const AnimationJob& job) {
  WorkerLink& link = *job.link;
  bool bound = false;
  // With no frames the loop never runs and the rectangle is emptied at once.
  while (job.frames && !bound) {
    for (int frame = 0; frame < kActivationFrames; ++frame) {
      const platform::RECT source = ActivationSource(frame);
      // The destination is read again for each frame, so a changed rectangle is followed within
      // one frame.
      const platform::RECT dest = job.rect->Get();
      bool running = link.Touch([&] {
        platform::CWindowDC dc(job.window);
        if (!dc.ok()) return;
        platform::Graphics g(dc.surface());
        g.DrawImage(*job.frames, dest, source.left, source.top, source.Width(), source.Height());
      });
      // A stopped link returns at once, leaving the rectangle as it is.
      if (!running || !link.Sleep(kActivationPeriodMs)) return;
    }
    // The flag belongs to the user-interface thread: it is read there.
    if (!link.OnUiThread([&] { bound = job.accountBound(); })) return;
  }
  link.OnUiThread([&] {
    job.rect->Set(kNoActivationRect);
    if (platform::CWnd* wnd = platform::CWnd::FromHandle(job.window)) {
      platform::RECT client{};
      wnd->GetClientRect(&client);
      const platform::RECT strip = CaptionStrip(client.Width());
      wnd->InvalidateRect(&strip, platform::FALSE);
    }
  });
}

}  // namespace

ActivationAnimation::ActivationAnimation(platform::CWnd& window, std::shared_ptr<const platform::Image> frames,
                                         std::shared_ptr<SharedRect> rect, std::function<bool()> accountBound)
    : window_(window),
      frames_(std::move(frames)),
      rect_(std::move(rect)),
      accountBound_(std::move(accountBound)),
      link_(WorkerLink::Create()) {}

ActivationAnimation::~ActivationAnimation() { Stop(); }

void ActivationAnimation::Arm() {
  if (link_->Stopped() || started_) return;
  window_.SetTimer(kActivationTimerId, kActivationStartDelayMs);
}

bool ActivationAnimation::OnTimer(platform::UINT_PTR id) {
  if (id != kActivationTimerId) return false;
  window_.KillTimer(kActivationTimerId);
  // started_ keeps a later timer or Arm from starting a second thread.
  if (link_->Stopped() || started_) return true;
  if (!window_.IsWindowVisible()) {
    // Not shown yet (or hidden by the boss key): look again shortly, without holding the thread.
    window_.SetTimer(kActivationTimerId, kVisibilityPollMs);
    return true;
  }
  started_ = true;
  std::thread(RunAnimation, AnimationJob{window_.m_hWnd, frames_, rect_, accountBound_, link_}).detach();
  return true;
}

void ActivationAnimation::Stop() {
  link_->Stop();
  if (window_.m_hWnd && platform::IsWindow(window_.m_hWnd)) window_.KillTimer(kActivationTimerId);
}

}  // namespace game_workers
