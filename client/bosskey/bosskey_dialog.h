#pragma once
// The boss-key dialog: a skinned modal dialog in which the player chooses another boss key. OK
// replaces the registered hot key through the launcher and updates its boss-key value and name.
#include <memory>
#include <optional>

#include "bosskey/bosskey_layout.h"
#include "bosskey/hot_key_edit.h"
#include "launcher_host/launcher_host.h"
#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/gdi_font.h"

class CBosskey : public platform::CDialog {
 public:
  CBosskey(LauncherHost& host, platform::CWnd* parent);

  platform::BOOL OnInitDialog() override;
  // The OK button's work.
  void ApplyBossKey();

  // For the window's owner and tests.
  CHotKeyEdit& HotKeyControl() { return control_; }
  const bosskey::ButtonStates& Buttons() const { return buttons_; }
  bool UsesFallbackFont() const { return fallbackFont_ != 0; }

 protected:
  void OnPaint() override;
  void OnMouseMove(platform::UINT flags, platform::POINT pt) override;
  void OnLButtonDown(platform::UINT flags, platform::POINT pt) override;
  void OnLButtonUp(platform::UINT flags, platform::POINT pt) override;
  void OnDestroy() override;

 private:
  LauncherHost& host_;
  int width_ = bosskey::kWidth;
  int height_ = bosskey::kHeight;
  std::unique_ptr<platform::Image> closeImage_;
  std::unique_ptr<platform::Image> okImage_;
  std::unique_ptr<platform::Image> background_;
  platform::RECT closeRect_{};
  platform::RECT okRect_{};
  bosskey::ButtonStates buttons_;
  std::optional<platform::FontFamily> fontFamily_;
  int fallbackFont_ = 0;
  std::optional<platform::Font> labelFont_;
  platform::CFont controlFont_;
  CHotKeyEdit control_;
};
