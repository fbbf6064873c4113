/*
 * Runs one cache clearing per click. Start sets the shared cleaning flag to 1 and invalidates the
 * button. It then starts a detached cleaner thread and the spinner thread, both sharing the flag
 * and the button rectangle. The cleaner hands each step that must run on the user-interface thread
 * across with RunOnUiThread and blocks on a one-shot Signal until that step reports. It then
 * sweeps the folder, waits, and resets the flag to 0, which ends the spinner's passes and lets a
 * later click start again.
 */
#include "cache_cleaner.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "cleaning_spinner.h"
#include "folder_sweep.h"
#include "platform/app.h"
#include "platform/browser.h"
#include "platform/process.h"
#include "platform/window.h"

namespace game_workers {
namespace {

constexpr wchar_t kClearFailed[] = L"清除失败";
constexpr wchar_t kClearDone[] = L"清除缓存成功";
constexpr wchar_t kClearCaption[] = L"清除提示";

// A one-time signal from the user-interface thread to the cleaner.
struct Signal {
  std::mutex mutex;
  std::condition_variable cv;
  bool set = false;
  void Set() {
    {
      std::lock_guard lock(mutex);
      set = true;
    }
    cv.notify_all();
  }
  // Returns after `ms` milliseconds even when Set never comes; the predicate also catches a Set
  // made before the wait began.
  void WaitFor(unsigned ms) {
    std::unique_lock lock(mutex);
    cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return set; });
  }
  void Wait() {
    std::unique_lock lock(mutex);
    cv.wait(lock, [this] { return set; });
  }
};

void RunCleaner(std::shared_ptr<const CacheCleanerSteps> steps, std::wstring folder,
                std::shared_ptr<std::atomic<int>> cleaning) {
  // 1. Memory. A failure is told at once; the cleaner goes on when the box is answered.
  if (!steps->trimMemory()) {
    // Held by shared pointer because the lambda queued to the user-interface thread keeps its own
    // reference and may run after this frame would otherwise be gone.
    auto answered = std::make_shared<Signal>();
    platform::RunOnUiThread([steps, answered] {
      steps->showMessage(kClearFailed, L"");
      answered->Set();
    });
    answered->Wait();
  }
  // 2. The browsers' caches, on the user-interface thread, waiting for their answer.
  auto cleared = std::make_shared<Signal>();
  // `done` may fire before clearBrowserCache returns, or never; the bounded wait covers both, so a
  // silent browser delays the cleaner by at most browserClearLimitMs, 30000 by default.
  platform::RunOnUiThread([steps, cleared] { steps->clearBrowserCache([cleared](bool) { cleared->Set(); }); });
  cleared->WaitFor(steps->browserClearLimitMs);
  // 3. The cache folder.
  if (!folder.empty()) steps->sweepFolder(folder);
  // 4. to 6.
  std::this_thread::sleep_for(std::chrono::milliseconds(steps->settleMs));
  // Reset before the success box is queued, so the spinner finishes its pass and a new click may
  // start while the box is still open.
  cleaning->store(0);
  platform::RunOnUiThread([steps] { steps->showMessage(kClearDone, kClearCaption); });
}

}  // namespace

CacheCleanerSteps CacheCleanerSteps::Platform() {
  CacheCleanerSteps s;
  s.trimMemory = [] { return platform::TrimProcessMemory(); };
  s.clearBrowserCache = [](std::function<void(bool)> done) { platform::ClearBrowserCache(std::move(done)); };
  s.cacheFolder = [] { return platform::BrowserCacheFolder(); };
  s.sweepFolder = [](const std::wstring& path) { SweepFolder(path); };
  s.showMessage = [](const std::wstring& text, const std::wstring& caption) {
    // Without a caption of its own the box carries the program's name.
    if (caption.empty()) {
      platform::AfxMessageBox(text, platform::MB_OK);
    } else {
      platform::MessageBox(nullptr, text, caption, platform::MB_OK);
    }
  };
  return s;
}

CacheCleaning::CacheCleaning(platform::HWND window, std::shared_ptr<const platform::Image> spinnerFrames,
                             CacheCleanerSteps steps)
    : window_(window),
      frames_(std::move(spinnerFrames)),
      steps_(std::make_shared<const CacheCleanerSteps>(std::move(steps))),
      cleaning_(std::make_shared<std::atomic<int>>(0)),
      button_(std::make_shared<SharedRect>()),
      spinnerLink_(WorkerLink::Create()) {}

CacheCleaning::~CacheCleaning() { Stop(); }

bool CacheCleaning::Start() {
  // Refused while a clearing runs, and also once Stop has cut the spinner link, so nothing starts
  // for a closing window.
  if (cleaning_->load() != 0 || spinnerLink_->Stopped()) return false;
  cleaning_->store(1);
  const platform::RECT button = button_->Get();
  platform::InvalidateRect(window_, &button, platform::FALSE);
  // cacheFolder is read here, on the user-interface thread as its contract asks, and the path is
  // handed to the cleaner by value.
  std::thread(RunCleaner, steps_, steps_->cacheFolder(), cleaning_).detach();
  StartSpinner(SpinnerTarget{window_, frames_, button_, cleaning_}, spinnerLink_);
  return true;
}

void CacheCleaning::Stop() { spinnerLink_->Stop(); }

}  // namespace game_workers
