// A customer-service module for tests, built in several variants (see CMakeLists.txt):
// FAKE_INIT_ANSWER is what "init" answers; FAKE_NO_INIT / FAKE_NO_ONGETLOK / FAKE_NO_SETACC leave
// that function out. Every call is logged with its arguments (bytes as given) for the test to read through
// "fake_calls"; "fake_fire" calls the registered callback from a thread of the module, and
// "fake_pulse" keeps a module thread calling it every millisecond until turned off. The module's
// threads end before the module goes.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#ifndef FAKE_INIT_ANSWER
#define FAKE_INIT_ANSWER 1
#endif

#define EXPORT extern "C" __attribute__((visibility("default")))

using Callback = int (*)(const char*);

namespace {

struct State {
  std::mutex mutex;
  std::condition_variable wake;
  std::string calls;
  std::string page = "http://127.0.0.1:1/kefu/chat/?uid=fake";
  std::atomic<Callback> callback{nullptr};
  bool pulsing = false;
  bool stopping = false;
  std::thread pulser;

  ~State() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (pulser.joinable()) pulser.join();
  }
  void Log(const std::string& line) {
    std::lock_guard lock(mutex);
    calls += line + "\n";
  }
};

State g_state;

std::string Arg(const char* s) { return s ? s : "(null)"; }

}  // namespace

#ifndef FAKE_NO_INIT
EXPORT unsigned char init(const char* host, const char* account, const char* channel, const char* f1, const char* f4,
                          const char* f2, const char* f5, const char* f3, const char* f6, const char* kind) {
  g_state.Log("init(" + Arg(host) + "," + Arg(account) + "," + Arg(channel) + "," + Arg(f1) + "," + Arg(f4) + "," +
              Arg(f2) + "," + Arg(f5) + "," + Arg(f3) + "," + Arg(f6) + "," + Arg(kind) + ")");
  return FAKE_INIT_ANSWER;
}
#endif

#ifndef FAKE_NO_ONGETLOK
EXPORT void ongetlok(Callback callback) {
  g_state.Log("ongetlok");
  g_state.callback = callback;
}
#endif

#ifndef FAKE_NO_SETACC
EXPORT unsigned char setacc(const char* account, const char* channel, const char* prefix, const char* f1) {
  g_state.Log("setacc(" + Arg(account) + "," + Arg(channel) + "," + Arg(prefix) + "," + Arg(f1) + ")");
  return 1;
}
#endif

EXPORT const char* setlnk(const char* account, const char* channel, const char* f0, const char* prefix,
                          const char* f1) {
  g_state.Log("setlnk(" + Arg(account) + "," + Arg(channel) + "," + Arg(f0) + "," + Arg(prefix) + "," + Arg(f1) + ")");
  thread_local std::string page;
  std::lock_guard lock(g_state.mutex);
  page = g_state.page;
  return page.c_str();
}

// --- test controls ---

// The calls so far, one per line (valid until the next call of this function on this thread).
EXPORT const char* fake_calls() {
  thread_local std::string copy;
  std::lock_guard lock(g_state.mutex);
  copy = g_state.calls;
  return copy.c_str();
}

EXPORT void fake_reset(const char* page) {
  std::lock_guard lock(g_state.mutex);
  g_state.calls.clear();
  if (page) g_state.page = page;
}

// Calls the callback with `text` from a new thread of the module; its result, or -1 without one.
EXPORT int fake_fire(const char* text) {
  Callback callback = g_state.callback;
  if (!callback) return -1;
  int result = 0;
  std::string copy = text;
  std::thread([&] { result = callback(copy.c_str()); }).join();
  return result;
}

// Starts (1) or stops (0) a module thread that calls the callback every millisecond.
EXPORT void fake_pulse(int on) {
  std::unique_lock lock(g_state.mutex);
  g_state.pulsing = on != 0;
  if (!on || g_state.pulser.joinable()) return;
  g_state.pulser = std::thread([] {
    std::unique_lock lock(g_state.mutex);
    while (!g_state.stopping) {
      if (g_state.pulsing) {
        std::string page = g_state.page;
        lock.unlock();
        if (Callback callback = g_state.callback) callback(page.c_str());
        lock.lock();
      }
      g_state.wake.wait_for(lock, std::chrono::milliseconds(1), [] { return g_state.stopping; });
    }
  });
}
