// The UI thread's message queue: posted messages, desktop input, paints and timers.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>

#include "platform/backend.h"
#include "window_internal.h"
#include "window_record.h"

namespace platform {
namespace {

struct Queued {
  MSG msg;
  bool input = false;
  std::promise<LRESULT>* reply = nullptr;  // cross-thread SendMessage waits on this
  std::function<void()> task = nullptr;    // RunOnUiThread: no target window
  bool* swallowed = nullptr;               // desktop input: set when pre-translation kept it
  bool* handedOn = nullptr;                // desktop input: a browser asked for it meanwhile
};

// The desktop input now offered to pre-translation (UI thread only).
Queued* g_currentInput = nullptr;

struct Queue {
  std::mutex mutex;
  std::deque<Queued> items;
  bool quit = false;
  int quitCode = 0;
};

Queue& queue() {
  static Queue* q = new Queue;
  return *q;
}

std::unique_ptr<Backend>& backendSlot() {
  static std::unique_ptr<Backend> b;
  return b;
}

// Offers a queued message to PreTranslateMessage of the target and its parents.
bool PreTranslate(MSG& msg) {
  HWND h = msg.hwnd;
  while (h) {
    WindowRecord* rec = FindRecord(h);
    if (!rec || rec->destroying || !rec->wnd) return false;
    // Read before the call: the handler may take the window (and its record) down.
    HWND parent = rec->parent;
    CWnd* wnd = rec->wnd;
    HandlerScope scope(wnd);
    if (wnd->PreTranslateMessage(&msg)) return true;
    h = parent;
  }
  return false;
}

void Deliver(Queued& q) {
  if (q.task) {
    q.task();
    return;
  }
  if (!IsLive(q.msg.hwnd)) {
    if (q.reply) q.reply->set_value(0);
    return;
  }
  if (q.reply) {
    q.reply->set_value(SendMessage(q.msg.hwnd, q.msg.message, q.msg.wParam, q.msg.lParam));
    return;
  }
  if (IsPresentRequest(q.msg.message)) {
    PresentNow(q.msg.hwnd);
    return;
  }
  Queued* outer = g_currentInput;
  g_currentInput = q.input ? &q : nullptr;
  const bool kept = PreTranslate(q.msg);
  g_currentInput = outer;
  if (kept) {
    if (q.swallowed) *q.swallowed = true;
    return;
  }
  if (!IsLive(q.msg.hwnd)) return;
  if (q.input) {
    DispatchInput(q.msg);
  } else {
    SendMessage(q.msg.hwnd, q.msg.message, q.msg.wParam, q.msg.lParam);
  }
}

void Push(Queued q) {
  {
    std::lock_guard lock(queue().mutex);
    queue().items.push_back(std::move(q));
  }
  if (HasBackend()) GetBackend().Wakeup();
}

}  // namespace

void SetBackend(std::unique_ptr<Backend> backend) {
  SetUiThread();
  backendSlot() = std::move(backend);
}

Backend& GetBackend() { return *backendSlot(); }
bool HasBackend() { return backendSlot() != nullptr; }

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hwnd || !IsLive(hwnd)) return FALSE;
  Push({{hwnd, msg, wParam, lParam}});
  return TRUE;
}

void RunOnUiThread(std::function<void()> task) {
  if (!task) return;
  Queued q;
  q.task = std::move(task);
  Push(std::move(q));
}

LRESULT SendMessageFromWorker(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::promise<LRESULT> reply;
  auto result = reply.get_future();
  Push({{hwnd, msg, wParam, lParam}, false, &reply});
  return result.get();
}

void PostQuitMessage(int code) {
  {
    std::lock_guard lock(queue().mutex);
    queue().quit = true;
    queue().quitCode = code;
  }
  if (HasBackend()) GetBackend().QuitLoop(code);
}

bool QuitRequested(int* code) {
  std::lock_guard lock(queue().mutex);
  if (code) *code = queue().quitCode;
  return queue().quit;
}

void ResetQuit() {
  std::lock_guard lock(queue().mutex);
  queue().quit = false;
}

KeyFate KeyFateOf(bool swallowed, bool handedOn) {
  if (handedOn) return KeyFate::HandedOn;
  return swallowed ? KeyFate::Kept : KeyFate::Passed;
}

KeyFate DeliverKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  bool swallowed = false, handedOn = false;
  Queued q{{hwnd, msg, wParam, lParam}, true};
  q.swallowed = &swallowed;
  q.handedOn = &handedOn;
  Push(std::move(q));
  // The queue is emptied here on the UI thread, this message included, so the flags are final.
  DispatchPending();
  return KeyFateOf(swallowed, handedOn);
}

bool DeliverInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DeliverKey(hwnd, msg, wParam, lParam) == KeyFate::Kept;
}

void HandCurrentInputToBrowser() {
  if (g_currentInput && g_currentInput->handedOn) *g_currentInput->handedOn = true;
}

bool DispatchPending() {
  bool any = false;
  for (;;) {
    Queued q;
    {
      std::lock_guard lock(queue().mutex);
      if (queue().items.empty()) break;
      q = std::move(queue().items.front());
      queue().items.pop_front();
    }
    any = true;
    Deliver(q);
  }
  if (PaintInvalidWindows()) any = true;
  return any;
}

}  // namespace platform
