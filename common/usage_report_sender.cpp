#include "common/usage_report_sender.h"

#include "platform/http.h"

UsageReportSender::UsageReportSender(UsageReportEnv env) : env_(std::move(env)) {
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

void SendUsageReportInBackground(const std::wstring& userId, const std::wstring& gameCode,
                                 const std::wstring& eventCode) {
  // The network stack registers its own clean-up for the process's end when it first starts.
  // Started here, before the shared sender exists, that clean-up runs after the sender's worker
  // has ended, so the worker never uses a network stack that is already gone.
  static UsageReportSender& shared = []() -> UsageReportSender& {
    platform::InternetCloseHandle(
        platform::InternetOpen(L"", platform::INTERNET_OPEN_TYPE_PRECONFIG, L"", L"", 0));
    static UsageReportSender sender;
    return sender;
  }();
  shared.Post(userId, gameCode, eventCode);
}
