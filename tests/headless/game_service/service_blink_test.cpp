// The service button's blinking: it waits for the window to be visible without holding the
// user-interface thread, blinks the button from its worker while the frame's painting leaves it
// out, and the button comes back when the chat window closes.
#include "service_fixture.h"

#include <iostream>

#include "platform/draw.h"

using namespace platform;

namespace {

// The headless desktop that also counts the pictures presented with the service button in them.
class FlashWatch : public headless::HeadlessBackend {
 public:
  void Present(HWND hwnd, const Surface& picture, bool layered) override {
    HeadlessBackend::Present(hwnd, picture, layered);
    if (hwnd == watched && PixelAt(hwnd, at.x, at.y) == buttonPixel) ++flashes;
  }
  HWND watched = nullptr;
  POINT at{};
  ARGB buttonPixel = 0;
  std::atomic<int> flashes{0};
};

class ServiceBlinking : public ServiceWindow {
 protected:
  void SetUp() override {
    ServiceWindow::SetUp();
    auto watch = std::make_unique<FlashWatch>();
    flash = watch.get();
    SetBackend(std::move(watch));
    headless::InstallBrowserBackend();
    desk = flash;
  }
  FlashWatch* flash = nullptr;
};

TEST_F(ServiceBlinking, WaitsForTheWindowToShowThenFlashesTheButtonUntilTheChatCloses) {
  FakeModule module(FAKE_SVC_READY);
  OpenWith(FAKE_SVC_READY);
  game->StartCustomerService(kRequest);
  desk->Pump();
  auto image = Image::FromResource(160);
  ASSERT_TRUE(image);
  const RECT r = game->Layout().service;
  ASSERT_FALSE(r.IsEmpty());
  flash->watched = h;
  flash->at = POINT{r.left + 37, r.top + 11};
  flash->buttonPixel = image->Pixel(37, 11);
  ASSERT_EQ(desk->PixelAt(h, flash->at.x, flash->at.y), flash->buttonPixel);

  // Hidden (the boss key): the news arrives, the blinking waits without holding this thread.
  game->ShowWindow(SW_HIDE);
  flash->flashes = 0;
  ASSERT_NE(module.Fire("http://127.0.0.1:1/news"), 0);
  desk->Pump();
  desk->AdvanceTime(500);
  EXPECT_EQ(game->BlinkNow()->Started(), 0);
  EXPECT_EQ(game->ServiceFlags().blinkActive.load(), 1);

  game->ShowWindow(SW_SHOW);
  desk->AdvanceTime(50);
  EXPECT_EQ(game->BlinkNow()->Started(), 1);
  // While blinking the frame's painting leaves the button out...
  game->Invalidate(FALSE);
  desk->Pump();
  ASSERT_TRUE(WaitFor([&] { return game->ChatWindow() != nullptr; }));
  // ...and the worker draws it every 1.2 s, where it stays for about half the time.
  flash->flashes = 0;
  int samples = 0, shown = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3600);
  while (std::chrono::steady_clock::now() < end) {
    desk->Pump();
    ++samples;
    if (desk->PixelAt(h, flash->at.x, flash->at.y) == flash->buttonPixel) ++shown;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GE(flash->flashes.load(), 2);
  EXPECT_LE(flash->flashes.load(), 4);
  EXPECT_GT(shown, samples / 4) << shown << " of " << samples;
  EXPECT_LT(shown, samples * 3 / 4) << shown << " of " << samples;
  std::cout << "button shown in " << shown << " of " << samples << " samples, " << flash->flashes << " flashes\n";
  // More news while blinking keeps the one worker.
  module.Fire("http://127.0.0.1:1/news");
  desk->Pump();
  EXPECT_EQ(game->BlinkNow()->Started(), 1);

  // The chat closes: the blinking stops and the button is painted again.
  PostMessage(h, WM_SERVICE_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return desk->PixelAt(h, flash->at.x, flash->at.y) == flash->buttonPixel; }, 2000));
  PumpFor(*desk, 1400);
  // Painted steadily now: no worker takes it away again.
  EXPECT_EQ(desk->PixelAt(h, flash->at.x, flash->at.y), flash->buttonPixel);
  EXPECT_EQ(game->ServiceFlags().blinkActive.load(), 0);
}

TEST_F(ServiceBlinking, ThePaintLeavesTheButtonOutWhileBlinking) {
  FakeModule module(FAKE_SVC_READY);
  OpenWith(FAKE_SVC_READY);
  game->StartCustomerService(kRequest);
  desk->Pump();
  auto image = Image::FromResource(160);
  const RECT r = game->Layout().service;
  const POINT at{r.left + 37, r.top + 11};
  ASSERT_EQ(desk->PixelAt(h, at.x, at.y), image->Pixel(37, 11));
  // Blinking, seen by the painting alone: the news comes while the window is hidden, and it is
  // shown and painted before the virtual clock lets the blinking worker start.
  game->ShowWindow(SW_HIDE);
  module.Fire("http://127.0.0.1:1/news");
  desk->Pump();
  game->ShowWindow(SW_SHOW);
  game->Invalidate(FALSE);
  desk->Pump();
  ASSERT_EQ(game->BlinkNow()->Started(), 0);
  EXPECT_NE(desk->PixelAt(h, at.x, at.y), image->Pixel(37, 11));
  // The blinking stops (the chat page says the agent is offline, or the chat closes): painted again.
  PostMessage(h, WM_SERVICE_CLOSE, 0, 0);
  desk->Pump();
  game->Invalidate(FALSE);
  desk->Pump();
  EXPECT_EQ(desk->PixelAt(h, at.x, at.y), image->Pixel(37, 11));
}

}  // namespace
