#include "service_blink.h"

#include <thread>

#include "game/workers/worker_rules.h"

namespace game_service {
namespace {

struct BlinkJob {
  platform::HWND window;
  std::shared_ptr<const platform::Image> image;
  std::shared_ptr<game_workers::SharedRect> rect;
  std::shared_ptr<ServiceState> state;
  std::function<void()> requestLink;
  std::shared_ptr<game_workers::WorkerLink> link;
  std::shared_ptr<bool> running;  // read and written on the user-interface thread only
};

void RunBlink(const BlinkJob& job) {
  game_workers::WorkerLink& link = *job.link;
  if (job.state->linkRequested == 0 && !link.Stopped() && job.requestLink) job.requestLink();
  for (;;) {
    int phase = 0;
    while (job.state->blinkActive == 1) {
      const platform::RECT dest = job.rect->Get();
      const bool drawn = link.Touch([&] {
        if (phase == 0) {
          // The button, straight onto the window; it stays there until the next phase.
          if (job.image && !dest.IsEmpty()) {
            platform::CWindowDC dc(job.window);
            if (dc.ok()) {
              platform::Graphics g(dc.surface());
              g.DrawImage(*job.image, dest, 0, 0, 75, 22);
            }
          }
        } else {
          // The repaint this asks for leaves the button out while blinking: it is gone again.
          platform::InvalidateRect(job.window, &dest, platform::TRUE);
        }
      });
      if (!drawn) return;
      phase = 1 - phase;
      if (!link.Sleep(kBlinkPhaseMs)) return;
    }
    // The blinking stopped, unless news came meanwhile (then this worker goes on): the caption
    // strip is painted again, with the button.
    bool again = false;
    const bool asked = link.OnUiThread([&] {
      if (job.state->blinkActive == 1) {
        again = true;
        return;
      }
      *job.running = false;
      if (platform::CWnd* wnd = platform::CWnd::FromHandle(job.window)) {
        platform::RECT client{};
        wnd->GetClientRect(&client);
        const platform::RECT strip = game_workers::CaptionStrip(client.Width());
        wnd->InvalidateRect(&strip, platform::FALSE);
      }
    });
    if (!asked || !again) return;
  }
}

}  // namespace

ServiceBlink::ServiceBlink(platform::CWnd& window, std::shared_ptr<const platform::Image> image,
                           std::shared_ptr<game_workers::SharedRect> rect, std::shared_ptr<ServiceState> state)
    : window_(window), image_(std::move(image)), rect_(std::move(rect)), state_(std::move(state)) {}

ServiceBlink::~ServiceBlink() { Stop(); }

void ServiceBlink::Start(std::function<void()> requestLink) {
  state_->blinkActive = 1;
  requestLink_ = std::move(requestLink);
  // One blinking worker at a time: one that runs (or waits for the window to show) goes on.
  if (link_ && !link_->Stopped() && (armed_ || *running_)) return;
  if (link_) link_->Stop();
  link_ = game_workers::WorkerLink::Create();
  running_ = std::make_shared<bool>(false);
  armed_ = true;
  OnTimer(kBlinkStartTimerId);
}

bool ServiceBlink::OnTimer(platform::UINT_PTR id) {
  if (id != kBlinkStartTimerId) return false;
  window_.KillTimer(kBlinkStartTimerId);
  if (!armed_ || !link_ || link_->Stopped()) return true;
  if (!window_.IsWindowVisible()) {
    // Hidden (the boss key, or not shown yet): look again shortly, without holding the thread.
    window_.SetTimer(kBlinkStartTimerId, kBlinkVisibilityPollMs);
    return true;
  }
  armed_ = false;
  ++started_;
  *running_ = true;
  std::thread(RunBlink, BlinkJob{window_.m_hWnd, image_, rect_, state_, requestLink_, link_, running_}).detach();
  return true;
}

void ServiceBlink::Stop() {
  armed_ = false;
  if (link_) link_->Stop();
  if (window_.m_hWnd && platform::IsWindow(window_.m_hWnd)) window_.KillTimer(kBlinkStartTimerId);
}

}  // namespace game_service
