// Stand-in customer-service module. `init` asks the service host whether it is ready
// ("/kefu/ready" answers "1"); `setacc` always allows the chat; `setlnk` gives the host's chat
// page for the player; after `ongetlok` a thread of the module asks the host every 300 ms whether
// a message is queued for the player ("/test/service/pending?uid=..." answers "1" once per queued
// message) and calls the callback with the chat page when one is. The thread ends when the
// module is unloaded or the process exits.
#include "svcchat.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "svcchat_http.h"

namespace {

constexpr auto kPollPeriod = std::chrono::milliseconds(300);

std::string Escaped(const std::string& value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

class Module {
 public:
  Module() = default;
  // Unload or exit: the polling thread is stopped and joined before anything else goes.
  ~Module() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (poller_.joinable()) poller_.join();
  }

  bool Init(const char* host, const char* uid) {
    std::string h = host ? host : "";
    {
      std::lock_guard lock(mutex_);
      host_ = h;
      uid_ = uid ? uid : "";
    }
    return !h.empty() && svcchat::FetchBody(h, "/kefu/ready") == "1";
  }

  void OnGetLok(svcchat_callback callback) {
    std::lock_guard lock(mutex_);
    callback_ = callback;
    if (!poller_.joinable() && !stopping_) poller_ = std::thread([this] { Poll(); });
  }

  std::string ChatPage(const char* uid) {
    std::lock_guard lock(mutex_);
    return "http://" + host_ + "/kefu/chat/?uid=" + Escaped(uid ? uid : "");
  }

 private:
  void Poll() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      wake_.wait_for(lock, kPollPeriod, [this] { return stopping_; });
      if (stopping_) break;
      const std::string host = host_, uid = uid_;
      const svcchat_callback callback = callback_;
      if (host.empty() || !callback) continue;
      lock.unlock();
      const bool pending = svcchat::FetchBody(host, "/test/service/pending?uid=" + Escaped(uid)) == "1";
      if (pending) {
        const std::string page = "http://" + host + "/kefu/chat/?uid=" + Escaped(uid);
        callback(page.c_str());
      }
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::string host_;
  std::string uid_;
  svcchat_callback callback_ = nullptr;
  std::thread poller_;
};

Module g_module;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned char init(const char* host, const char*, const char*,
                                                           const char* field1, const char*, const char*,
                                                           const char*, const char*, const char*, const char*) {
  return g_module.Init(host, field1) ? 1 : 0;
}

__attribute__((visibility("default"))) void ongetlok(svcchat_callback callback) { g_module.OnGetLok(callback); }

__attribute__((visibility("default"))) unsigned char setacc(const char*, const char*, const char*, const char*) {
  return 1;
}

__attribute__((visibility("default"))) const char* setlnk(const char*, const char*, const char*, const char*,
                                                          const char* field1) {
  // Owned by the module, valid until this thread's next call.
  thread_local std::string page;
  page = g_module.ChatPage(field1);
  return page.c_str();
}
}
