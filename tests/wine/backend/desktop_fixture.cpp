/*
 * Holds the shared helpers for the backend's desktop tests. ProbeWnd logs every message into
 * `seen` before the base CWnd handles it, and paints through the optional `paint` callback.
 * RunUntil drives the backend's nested loop, with a short-lived ticker window whose 15 ms timer
 * keeps rechecking the stop condition. The remaining functions fill surfaces, read the real screen
 * and find the program's path through Win32.
 */
#include "desktop_fixture.h"

#include <thread>

#include "platform/win32_backend.h"
#include "win32/win32_sdk.h"

namespace backend_test {
namespace {

// Ticks while a test runs the loop, so that its end condition is looked at even when nothing
// else happens.
class Ticker : public platform::CWnd {
 public:
  Ticker() {
    CreateEx(0, L"ticker", WS_POPUP, platform::RECT{0, 0, 1, 1}, nullptr);
    SetTimer(1, 15);
  }
  ~Ticker() override { DestroyWindow(); }
};

}  // namespace

platform::LRESULT ProbeWnd::WindowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) {
  // Logging happens before the base handler runs, so a message is recorded even when handling it
  // sends further messages; those then appear after it in `seen`.
  seen.push_back(platform::MSG{m_hWnd, msg, wParam, lParam});
  return CWnd::WindowProc(msg, wParam, lParam);
}

void ProbeWnd::OnPaint() {
  platform::CPaintDC dc(this);
  if (paint) paint(dc.surface());
}

int ProbeWnd::Count(platform::UINT msg) const {
  int n = 0;
  // The comparison adds 1 or 0, so this counts exact matches of `msg`.
  for (const platform::MSG& m : seen) n += m.message == msg;
  return n;
}

const platform::MSG* ProbeWnd::Last(platform::UINT msg) const {
  // The search runs from the newest entry, so the result is the most recent such message. The
  // pointer is into `seen` and becomes invalid on the next push_back.
  for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
    if (it->message == msg) return &*it;
  }
  return nullptr;
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  Ticker ticker;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The loop stops on success or at the deadline, whichever comes first. Calling `done()` again
  // afterwards makes a timeout return false unless the condition has turned true by then.
  platform::GetBackend().RunNestedLoop([&] { return done() || std::chrono::steady_clock::now() >= deadline; });
  return done();
}

void RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

void Fill(platform::Surface& s, std::uint32_t color, const platform::RECT& hole, std::uint32_t holeColor) {
  std::uint8_t* data = s.MutableData();
  for (int y = 0; y < s.Height(); ++y) {
    // Rows are addressed by Stride, not Width*4, since rows may be padded; each pixel is taken as
    // one 32-bit word.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * s.Stride());
    // PtInRect leaves out the right and bottom edges, so a hole of {100,0,200,100} colours x
    // 100..199. The default empty hole colours nothing.
    for (int x = 0; x < s.Width(); ++x) row[x] = platform::PtInRect(hole, platform::POINT{x, y}) ? holeColor : color;
  }
  s.MarkDirty();
}

std::uint32_t ScreenPixel(int x, int y) {
  ::HDC screen = ::GetDC(nullptr);
  const ::COLORREF c = ::GetPixel(screen, x, y);
  ::ReleaseDC(nullptr, screen);
  // COLORREF keeps red in its low byte; this repacks it as 0xRRGGBB.
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

std::wstring ProgramPath() {
  wchar_t path[MAX_PATH];
  const ::DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  // `n` is the count of characters copied, without the terminator.
  return std::wstring(path, n);
}

}  // namespace backend_test
