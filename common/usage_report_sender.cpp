#include "common/usage_report_sender.h"

#include <cstdlib>

#include "platform/http.h"

UsageReportSender::UsageReportSender(UsageReportEnv env, std::function<void()> networkReady)
    : env_(std::move(env)), networkReady_(std::move(networkReady)) {
  env_.http.cancel = &cancel_;
  worker_ = std::thread([this] { Run(); });
}

UsageReportSender::~UsageReportSender() { Finish(std::chrono::milliseconds(0)); }

void UsageReportSender::Post(const std::wstring& userId, const std::wstring& gameCode,
                             const std::wstring& eventCode) {
  {
    std::lock_guard lock(mutex_);
    if (finishing_) return;
    queue_.push_back(Report{userId, gameCode, eventCode});
  }
  wake_.notify_one();
}

bool UsageReportSender::WaitUntilSent(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, bound, [this] { return queue_.empty() && !busy_; });
}

bool UsageReportSender::Finish(std::chrono::milliseconds grace) {
  bool complete;
  {
    std::unique_lock lock(mutex_);
    if (!worker_.joinable()) return queue_.empty();
    complete = idle_.wait_for(lock, grace, [this] { return queue_.empty() && !busy_; });
    finishing_ = true;
    if (!complete) {
      queue_.clear();
      cancel_ = true;
    }
  }
  wake_.notify_one();
  worker_.join();
  return complete;
}

void UsageReportSender::Run() {
  // The network library loads here while the owner goes on (the installer unpacks meanwhile).
  platform::PrepareInternet();
  if (networkReady_) networkReady_();
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return finishing_ || !queue_.empty(); });
    if (queue_.empty()) return;  // finishing, nothing left
    Report report = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    SendUsageReport(report.userId, report.gameCode, report.eventCode, env_);
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

namespace {

// The process's shared sender, made on first use and never freed: the handlers below may run
// after static objects have gone.
UsageReportSender* shared_sender = nullptr;

// Ends the shared sender's worker, abandoning what has not gone. Registered to run at the
// process's end twice: when the sender is made, for an end that comes before the network library
// has loaded, and again by the worker once the library has loaded. The library registers its own
// clean-up for the process's end as it loads, and such handlers run in the reverse order of
// their registration: so the second registration ends the worker before the library is cleaned
// up, and the worker never uses a network library that is already gone. Later calls find the
// worker ended and do nothing.
void FinishSharedSender() { shared_sender->Finish(std::chrono::milliseconds(0)); }

}  // namespace

void SendUsageReportInBackground(const std::wstring& userId, const std::wstring& gameCode,
                                 const std::wstring& eventCode) {
  // Made here, on the caller's thread, the sender costs a thread's start; the network library
  // loads on its worker, so the caller (a window's thread) never waits for it.
  static UsageReportSender* const shared = [] {
    shared_sender = new UsageReportSender({}, [] { std::atexit(FinishSharedSender); });
    std::atexit(FinishSharedSender);
    return shared_sender;
  }();
  shared->Post(userId, gameCode, eventCode);
}
