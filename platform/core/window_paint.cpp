// Showing window pictures: layered windows, WM_PAINT painting and drawing from worker threads.
#include "core/clip_rects.h"
#include "platform/backend.h"
#include "platform/draw.h"
#include "window_internal.h"
#include "window_record.h"

namespace platform {

BOOL UpdateLayeredWindow(HWND hwnd, POINT pos, SIZE size, const Surface& image) {
  WindowRecord* rec = FindRecord(hwnd);
  if (!rec || !HasBackend()) return FALSE;
  RECT want{pos.x, pos.y, pos.x + size.cx, pos.y + size.cy};
  if (!(rec->rect == want)) ApplyRect(*rec, want, SIZE_RESTORED);
  if (!(rec = FindRecord(hwnd))) return FALSE;
  GetBackend().Present(hwnd, image, true);
  return TRUE;
}

struct CPaintDC::Impl {
  HWND hwnd = nullptr;
  std::shared_ptr<WindowSurface> slot;
  std::unique_lock<std::mutex> lock;
};

CPaintDC::CPaintDC(CWnd* wnd) : impl_(std::make_unique<Impl>()) {
  WindowRecord* rec = wnd ? FindRecord(wnd->m_hWnd) : nullptr;
  if (!rec) {
    impl_->slot = std::make_shared<WindowSurface>();
    impl_->slot->surface = std::make_unique<Surface>(1, 1);
    return;
  }
  EnsureSurface(*rec);
  impl_->hwnd = rec->hwnd;
  impl_->slot = rec->surface;
  impl_->lock = std::unique_lock(impl_->slot->mutex);
  // Drawing reaches only the update region, as the system's BeginPaint clips its device context:
  // what worker threads drew outside it stays. A paint asked for without an invalid area (a
  // WM_PAINT sent by hand) draws everything.
  std::vector<RECT> region = std::move(rec->updateRegion);
  if (!rec->invalid && region.empty()) region.push_back(RECT{0, 0, rec->rect.Width(), rec->rect.Height()});
  Validate(*rec);
  m_rcPaint = draw::Bounds(region);
  // A window that clips its children does not paint under them: they draw themselves there.
  std::vector<RECT> children;
  if (rec->style & WS_CLIPCHILDREN) children = VisibleChildRects(rec->hwnd);
  impl_->slot->surface->SetPaintArea(region, std::move(children));
}

CPaintDC::~CPaintDC() {
  impl_->slot->surface->ClearPaintArea();
  // A layered window shows only what UpdateLayeredWindow gives it.
  if (impl_->slot->layered) return;
  if (impl_->hwnd && IsLive(impl_->hwnd) && HasBackend()) {
    GetBackend().Present(impl_->hwnd, *impl_->slot->surface, false);
  }
}

Surface& CPaintDC::surface() { return *impl_->slot->surface; }

// Worker threads ask the UI thread to show what they drew.
constexpr UINT kPresentRequest = 0x7F00;

struct CWindowDC::Impl {
  HWND hwnd = nullptr;
  std::shared_ptr<WindowSurface> slot;
  std::unique_lock<std::mutex> lock;
};

CWindowDC::CWindowDC(HWND hwnd) : impl_(std::make_unique<Impl>()) {
  impl_->slot = SurfaceOf(hwnd);
  if (!impl_->slot) return;
  impl_->hwnd = hwnd;
  impl_->lock = std::unique_lock(impl_->slot->mutex);
  if (!impl_->slot->surface) impl_->slot->surface = std::make_unique<Surface>(1, 1);
}

CWindowDC::~CWindowDC() {
  if (!impl_->hwnd) return;
  impl_->lock.unlock();
  if (OnUiThread()) {
    PresentNow(impl_->hwnd);
  } else {
    PostMessage(impl_->hwnd, kPresentRequest, 0, 0);
  }
}

bool CWindowDC::ok() const { return impl_->hwnd != nullptr; }
Surface& CWindowDC::surface() { return *impl_->slot->surface; }

void PresentNow(HWND hwnd) {
  WindowRecord* rec = FindRecord(hwnd);
  if (!rec || rec->destroying || !HasBackend()) return;
  std::shared_ptr<WindowSurface> slot = rec->surface;
  std::lock_guard lock(slot->mutex);
  if (slot->surface) GetBackend().Present(hwnd, *slot->surface, slot->layered);
}

bool IsPresentRequest(UINT msg) { return msg == kPresentRequest; }

}  // namespace platform
