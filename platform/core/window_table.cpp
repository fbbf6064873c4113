/*
 * Keeps every window record in one hash map guarded by a single mutex and keyed by the handle's
 * integer value. The table owns each record through a unique_ptr. Pointers handed out by
 * FindRecord and NewRecord stay valid until RemoveRecord erases that handle. The `destroying` flag
 * is written and read under the same lock, so worker threads asking SurfaceOf or IsLive see a
 * window stop being live as soon as MarkDestroying runs. The UI thread's identity is held in an
 * atomic set by SetUiThread.
 */
#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>

#include "window_record.h"

namespace platform {
namespace {

// Handles come from `next` and are never handed out twice, so a stale handle finds nothing rather
// than a newer window.
struct Table {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::unique_ptr<WindowRecord>> records;
  std::uintptr_t next = 0x10000;
};

Table& table() {
  static Table* t = new Table;  // lives to the end of the process: worker threads may still ask
  return *t;
}

// A default-constructed id means SetUiThread has not run yet.
std::atomic<std::thread::id> g_uiThread{};

}  // namespace

// The lock covers only the lookup: the returned pointer is used unlocked, which is why it belongs
// to the UI thread, the only one that removes records.
WindowRecord* FindRecord(HWND hwnd) {
  if (!hwnd) return nullptr;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.records.find(reinterpret_cast<std::uintptr_t>(hwnd));
  return it == t.records.end() ? nullptr : it->second.get();
}

WindowRecord& NewRecord(CWnd* wnd) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto rec = std::make_unique<WindowRecord>();
  // Keys grow by 16 from the start value: the first window gets 0x10000, the second 0x10010.
  std::uintptr_t key = t.next;
  t.next += 16;
  rec->hwnd = reinterpret_cast<HWND>(key);
  rec->wnd = wnd;
  WindowRecord& ref = *rec;
  t.records.emplace(key, std::move(rec));
  return ref;
}

void RemoveRecord(HWND hwnd) {
  // Declared outside the locked block so that the record, and its share of the surface, is
  // destroyed only after the mutex is released.
  std::unique_ptr<WindowRecord> doomed;
  Table& t = table();
  {
    std::lock_guard lock(t.mutex);
    auto it = t.records.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (it == t.records.end()) return;
    doomed = std::move(it->second);
    t.records.erase(it);
  }
}

void MarkDestroying(HWND hwnd) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.records.find(reinterpret_cast<std::uintptr_t>(hwnd));
  if (it != t.records.end()) it->second->destroying = true;
}

std::vector<HWND> AllWindows() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  std::vector<std::uintptr_t> keys;
  for (auto& [k, v] : t.records) keys.push_back(k);
  // Keys only ever increase, so sorting them restores creation order.
  std::sort(keys.begin(), keys.end());
  std::vector<HWND> out;
  for (auto k : keys) out.push_back(reinterpret_cast<HWND>(k));
  return out;
}

std::shared_ptr<WindowSurface> SurfaceOf(HWND hwnd) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.records.find(reinterpret_cast<std::uintptr_t>(hwnd));
  if (it == t.records.end() || it->second->destroying) return nullptr;
  return it->second->surface;
}

bool IsLive(HWND hwnd) {
  if (!hwnd) return false;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.records.find(reinterpret_cast<std::uintptr_t>(hwnd));
  return it != t.records.end() && !it->second->destroying;
}

// Until SetUiThread is called, every thread counts as the UI thread.
bool OnUiThread() {
  std::thread::id ui = g_uiThread.load();
  return ui == std::thread::id{} || ui == std::this_thread::get_id();
}

void SetUiThread() { g_uiThread.store(std::this_thread::get_id()); }

}  // namespace platform
