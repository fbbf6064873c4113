#pragma once
// Clearing the browser cache from the game window's clear-cache button. The click starts two
// worker threads: the cleaner (gives memory back, empties the browsers' cache with the cookies
// kept, sweeps the cache folder, waits a second, ends the clearing and says so in a message box)
// and the spinner on the button. A click while a clearing runs does nothing.
//
// The cleaner never touches the window; the spinner does so only through its link, which Stop()
// (or the destructor) cuts, so the window may be destroyed at any moment after that. A clearing
// under way still finishes and shows its message.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/draw.h"
#include "platform/types.h"
#include "shared_rect.h"
#include "worker_link.h"

namespace game_workers {

// What the cleaner does, step by step; the defaults are the platform's. Tests put in their own.
struct CacheCleanerSteps {
  // Worker thread: gives memory back; false when the process list could not be taken.
  std::function<bool()> trimMemory;
  // User-interface thread: empties the browsers' caches (cookies stay); `done` follows, on the
  // user-interface thread, possibly before this returns.
  std::function<void(std::function<void(bool)> done)> clearBrowserCache;
  // User-interface thread: the folder of the browsers' cache files (empty: none).
  std::function<std::wstring()> cacheFolder;
  // Worker thread: empties that folder.
  std::function<void(const std::wstring&)> sweepFolder;
  // User-interface thread: a message box without owner window, OK button only.
  std::function<void(const std::wstring& text, const std::wstring& caption)> showMessage;
  // How long the cleaner waits before it ends the clearing.
  unsigned settleMs = 1000;
  // How long it waits at most for the browsers to report their cache emptied.
  unsigned browserClearLimitMs = 30000;

  static CacheCleanerSteps Platform();
};

class CacheCleaning {
 public:
  // `window`: the game window; `spinnerFrames`: its spinner strip (may be null: no spinner drawn).
  CacheCleaning(platform::HWND window, std::shared_ptr<const platform::Image> spinnerFrames,
                CacheCleanerSteps steps = CacheCleanerSteps::Platform());
  ~CacheCleaning();
  CacheCleaning(const CacheCleaning&) = delete;
  CacheCleaning& operator=(const CacheCleaning&) = delete;

  // The clear-cache button (user-interface thread): starts a clearing unless one runs; false when
  // one runs (nothing happens then). The button is invalidated so that it shows its cleaning
  // picture.
  bool Start();
  // The cleaning flag: 1 from Start() until the cleaner has done its work.
  bool IsCleaning() const { return cleaning_->load() != 0; }
  // Where the clear-cache button is now (after every layout).
  void SetButtonRect(const platform::RECT& r) { button_->Set(r); }
  platform::RECT ButtonRect() const { return button_->Get(); }
  // The window is closing: the spinner draws nothing more and leaves the window alone. Later
  // clicks start nothing.
  void Stop();

 private:
  platform::HWND window_;
  std::shared_ptr<const platform::Image> frames_;
  std::shared_ptr<const CacheCleanerSteps> steps_;
  std::shared_ptr<std::atomic<int>> cleaning_;
  std::shared_ptr<SharedRect> button_;
  std::shared_ptr<WorkerLink> spinnerLink_;
};

}  // namespace game_workers
