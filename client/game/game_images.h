#pragma once
// The game window's skin images (PNG resources) and their slots in the window's image array.
#include <array>

enum GameImage : int {
  kImgFrame,            // 143: caption bar (top 40 rows) and border, 800 x 500
  kImgLogo,             // 147: 48 x 29
  kImgClose,            // 136: 3 frames side by side
  kImgMinimize,         // 151: 3 frames side by side
  kImgMaximize,         // 150: 3 frames side by side
  kImgRestore,          // 157: 3 frames side by side, in the maximise place while maximised
  kImgServer,           // 154: 2 stacked frames
  kImgClearCache,       // 134: 2 stacked frames
  kImgClearCacheBusy,   // 135: 2 stacked frames, while the cache is being cleaned
  kImgBossKey,          // 140: 2 stacked frames
  kImgPay,              // 155: 2 stacked frames
  kImgActivation,       // 142: 9 stacked frames, 22 high
  kImgSpinner,          // 158: 8 frames of 16 x 16 side by side
  kImgService,          // 160: 75 x 22
  kGameImageCount
};

inline constexpr std::array<int, kGameImageCount> kGameImageIds = {143, 147, 136, 151, 150, 157, 154,
                                                                   134, 135, 140, 155, 142, 158, 160};
