// Painting the game window's frame: caption bar, border, logo, buttons by state, title.
#include "slign_game.h"

#include "game/game_page_rules.h"

using namespace platform;

namespace {
constexpr ARGB kTitleColor = 0xFFE4D10D;
}

// Two stacked frames: the state picks the row.
void CSlignGame::DrawButtonStacked(Graphics& g, int image, const RECT& r, int state) {
  const Image* img = m_images[image].get();
  if (!img || r.IsEmpty()) return;
  g.DrawImage(*img, r, 0, r.Height() * state, r.Width(), r.Height());
}

// Three frames side by side: the state picks the column.
void CSlignGame::DrawButtonSideBySide(Graphics& g, int image, const RECT& r, int state) {
  const Image* img = m_images[image].get();
  if (!img || r.IsEmpty()) return;
  g.DrawImage(*img, r, r.Width() * state, 0, r.Width(), r.Height());
}

// The paint surface is already off-screen: it is shown in one piece when painting ends.
void CSlignGame::OnPaint() {
  CPaintDC dc(this);
  Graphics g(dc.surface());
  RECT client;
  GetClientRect(&client);
  if (const Image* frame = m_images[kImgFrame].get()) {
    g.DrawImage(*frame, RECT{0, 0, client.right, kCaptionHeight}, 0, 0, frame->GetWidth(), kCaptionHeight);
    // 470 source rows below the caption, stretched over the body and its border.
    g.DrawImage(*frame, RECT{0, kCaptionHeight, client.right, client.bottom}, 0, kCaptionHeight, frame->GetWidth(), 470);
  }
  if (const Image* logo = m_images[kImgLogo].get()) g.DrawImage(*logo, 10, 5, 48, 29);

  DrawButtonStacked(g, kImgServer, m_layout.server, m_buttons.server);
  DrawButtonStacked(g, kImgPay, m_layout.pay, m_buttons.pay);
  DrawButtonStacked(g, kImgBossKey, m_layout.bossKey, m_buttons.bossKey);
  DrawButtonSideBySide(g, kImgClose, m_layout.close, m_buttons.close);
  DrawButtonSideBySide(g, kImgMinimize, m_layout.minimize, m_buttons.minimize);
  // While it blinks the button is left out: the blinking worker flashes it.
  if (const Image* service = m_images[kImgService].get();
      service && !m_layout.service.IsEmpty() && m_service->blinkActive == 0) {
    g.DrawImage(*service, m_layout.service, 0, 0, 75, 22);
  }
  const SharedLauncherState& shared = m_host.Shared();
  DrawButtonSideBySide(g, shared.maximized ? kImgRestore : kImgMaximize, m_layout.maximize, m_buttons.maximize);
  DrawButtonStacked(g, Cleaning() ? kImgClearCacheBusy : kImgClearCache, m_layout.clearCache, m_buttons.clearCache);

  const std::wstring title = GameTitle(shared.serverCaption);
  if (!title.empty() && m_pTitleFont) g.DrawString(title, *m_pTitleFont, kTitleColor, 60.0f, 13.0f);
}
