#pragma once
// The game window's workers as plain rules: which frame comes next, where it is drawn from and
// to, and which names the cache folder sweep keeps. Nothing here touches a window or a file.
#include <string_view>

#include "platform/types.h"

namespace game_workers {

// Cleaning spinner: 8 frames of 16 x 16 side by side, one every 80 ms, drawn 4 pixels inside the
// clear-cache button's top-left corner.
constexpr int kSpinnerFrameSize = 16;
constexpr int kSpinnerFrames = 8;
constexpr unsigned kSpinnerPeriodMs = 80;
constexpr int kSpinnerInset = 4;

// The frame after `frame`, or -1 when the spinner stops. After the last frame a new pass starts
// at frame 1 (frame 0 is shown only once) while the clearing goes on.
int NextSpinnerFrame(int frame, bool cleaning);
// Source of spinner frame `frame` in its strip, and where it goes for the given button.
platform::RECT SpinnerSource(int frame);
platform::RECT SpinnerDestination(const platform::RECT& clearCacheButton);

// Activation button: 9 frames of 136 x 22 stacked, one every 150 ms, drawn into the activation
// rectangle; the first frame follows 150 ms after creation.
constexpr int kActivationFrameWidth = 136;
constexpr int kActivationFrameHeight = 22;
constexpr int kActivationFrames = 9;
constexpr unsigned kActivationPeriodMs = 150;
constexpr unsigned kActivationStartDelayMs = 150;
// How often the start re-checks whether the window has become visible.
constexpr unsigned kVisibilityPollMs = 50;
// The activation animation's start timer on the game window.
constexpr platform::UINT_PTR kActivationTimerId = 1001;

platform::RECT ActivationSource(int frame);
// The activation rectangle once the button is gone, and the caption strip repainted then.
constexpr platform::RECT kNoActivationRect{0, 0, -1, -1};
platform::RECT CaptionStrip(int windowWidth);

// The cache folder sweep keeps every desktop.ini, whatever its letter case (ASCII letters only:
// the name has no other letters).
bool IsKeptInSweep(std::wstring_view name);

}  // namespace game_workers
