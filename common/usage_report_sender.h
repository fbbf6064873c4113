#pragma once
// Usage reports sent on a worker thread of their own, one after another in the order they were
// posted, so that the thread that posts them (a user-interface thread, the installer's steps)
// never waits on the network. The worker touches nothing but its own copies of the reports: no
// window and no state of the caller, so it can never reach a window that is gone.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "common/usage_report.h"

class UsageReportSender {
 public:
  // `networkReady`, when given, runs on the worker once the network library has loaded, before
  // the first report goes.
  explicit UsageReportSender(UsageReportEnv env = {}, std::function<void()> networkReady = {});
  // Finish(0): abandons what has not gone yet and ends the worker.
  ~UsageReportSender();
  UsageReportSender(const UsageReportSender&) = delete;
  UsageReportSender& operator=(const UsageReportSender&) = delete;

  // Queues one report and returns at once. Dropped once Finish has begun.
  void Post(const std::wstring& userId, const std::wstring& gameCode, const std::wstring& eventCode);

  // Waits until every report posted so far has been sent and answered (or has failed), at most
  // `bound`; nothing is abandoned, what has not gone goes on. True when all had gone.
  bool WaitUntilSent(std::chrono::milliseconds bound);

  // Waits until every posted report has been sent (or has failed), at most `grace`; then
  // abandons the rest, cancelling the report under way (it ends within about 100 ms), and ends
  // the worker. Returns true when nothing had to be abandoned.
  bool Finish(std::chrono::milliseconds grace);

 private:
  struct Report {
    std::wstring userId, gameCode, eventCode;
  };
  void Run();

  UsageReportEnv env_;
  std::function<void()> networkReady_;
  std::atomic<bool> cancel_{false};
  std::mutex mutex_;
  std::condition_variable wake_;  // a report was posted, or Finish began
  std::condition_variable idle_;  // the queue ran empty
  std::deque<Report> queue_;
  bool busy_ = false;
  bool finishing_ = false;
  std::thread worker_;
};

// How long the installer waits at its end for reports that have not gone yet.
constexpr std::chrono::milliseconds kInstallerReportGrace{10000};
// How long the installer waits for the answer to its first report before it starts the client.
constexpr std::chrono::milliseconds kInstallerFirstReportWait{3000};

// Sends one report on the process's shared sender, created on first use; returns at once. What
// has not gone when the process ends is abandoned (the report under way is cancelled).
void SendUsageReportInBackground(const std::wstring& userId, const std::wstring& gameCode,
                                 const std::wstring& eventCode);
