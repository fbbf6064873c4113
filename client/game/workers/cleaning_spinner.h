#pragma once
// The spinner shown on the clear-cache button while a clearing runs: a worker thread that draws
// the frames of the spinner strip straight onto the window and, once the clearing is over and its
// pass complete, invalidates the button so that the window paints it afresh.
#include <atomic>
#include <memory>

#include "platform/draw.h"
#include "platform/types.h"
#include "shared_rect.h"
#include "worker_link.h"

namespace game_workers {

struct SpinnerTarget {
  platform::HWND window = nullptr;
  std::shared_ptr<const platform::Image> frames;        // the 8-frame strip; may be null
  std::shared_ptr<const SharedRect> button;              // the clear-cache button
  std::shared_ptr<const std::atomic<int>> cleaning;      // the cleaning flag
};

// Starts the spinner thread; it ends by itself, or at once when `link` is stopped.
void StartSpinner(SpinnerTarget target, std::shared_ptr<WorkerLink> link);

}  // namespace game_workers
