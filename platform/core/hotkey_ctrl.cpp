// The hot-key control: keys in, a combination out, drawn as a white entry box.
#include "platform/hotkey_ctrl.h"

#include "platform/gdi_font.h"

namespace platform {
namespace {

constexpr ARGB kBoxColor = 0xFFFFFFFF;
constexpr ARGB kTextColor = 0xFF000000;
constexpr ARGB kBorderColor = 0xFF8A8A8A;
constexpr ARGB kFocusBorderColor = 0xFF3A78C8;
constexpr int kTextIndent = 3;

Font DefaultFont() { return Font(FontFamily(L"MS Shell Dlg"), 11.0f); }

}  // namespace

BOOL CHotKeyCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, L"", style, rect, parent, id) ? TRUE : FALSE;
}

// Goes through the control's own HKM_SETHOTKEY handling, so the value is filtered by the entry and
// the box repaints.
void CHotKeyCtrl::SetHotKey(WORD vk, WORD modifiers) {
  SendMessage(HKM_SETHOTKEY, MakeHotKeyValue(vk, modifiers), 0);
}

DWORD CHotKeyCtrl::GetHotKey() const { return entry_.Value(); }

void CHotKeyCtrl::GetHotKey(WORD& vk, WORD& modifiers) const {
  vk = static_cast<WORD>(entry_.Vk());
  modifiers = static_cast<WORD>(entry_.Flags());
}

std::wstring CHotKeyCtrl::GetHotKeyName() const { return entry_.Name(); }

UINT CHotKeyCtrl::HeldModifiers() const {
  UINT flags = 0;
  // A negative GetKeyState result means the key is down.
  if (GetKeyState(static_cast<int>(VK_CONTROL)) < 0) flags |= HOTKEYF_CONTROL;
  if (GetKeyState(static_cast<int>(VK_SHIFT)) < 0) flags |= HOTKEYF_SHIFT;
  if (GetKeyState(static_cast<int>(VK_MENU)) < 0) flags |= HOTKEYF_ALT;
  return flags;
}

LRESULT CHotKeyCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Both key and system-key messages feed the entry, since keys pressed with Alt arrive as
      // system keys. The box repaints only when the shown text changed, and returning 0 keeps the
      // default handling from seeing the keys.
      if (entry_.KeyDown(static_cast<UINT>(wParam))) Invalidate(FALSE);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (entry_.KeyUp(static_cast<UINT>(wParam))) Invalidate(FALSE);
      return 0;
    case WM_CHAR:
      return 0;  // the combination is all the control takes from the keyboard
    case HKM_SETHOTKEY:
      entry_.Set(static_cast<WORD>(wParam & 0xFFFF));
      Invalidate(FALSE);
      return 0;
    case HKM_GETHOTKEY:
      return static_cast<LRESULT>(entry_.Value());
    case WM_SETFONT:
      // The font is copied; a handle that names no font returns the control to DefaultFont, and a
      // nonzero lParam asks for a redraw.
      if (const Font* font = CFont::FromHandle(wParam)) font_ = *font;
      else font_.reset();
      if (lParam) Invalidate(FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus();
      return 0;
    case WM_SETFOCUS:
      focused_ = true;
      // Modifiers already down when focus arrives are recorded, so their release is tracked,
      // without being shown.
      entry_.SetHeld(HeldModifiers());
      Invalidate(FALSE);
      break;
    case WM_KILLFOCUS:
      focused_ = false;
      // Key releases after focus leaves go to another window, so held modifiers are dropped here.
      entry_.ReleaseAll();
      Invalidate(FALSE);
      break;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

void CHotKeyCtrl::Paint() {
  CPaintDC dc(this);
  Surface& s = dc.surface();
  const int w = s.Width(), h = s.Height();
  Graphics g(s);
  g.FillRect(RECT{0, 0, w, h}, focused_ ? kFocusBorderColor : kBorderColor);
  // Filling the outer rectangle first leaves a one-pixel border in the focus-dependent colour
  // around the inner box.
  g.FillRect(RECT{1, 1, w - 1, h - 1}, kBoxColor);
  const Font font = font_ ? *font_ : DefaultFont();
  // One line, centred in the box's height. Text wider than the box shows its end (the key), as
  // an edit line scrolled to its caret does.
  const std::wstring text = entry_.Text();
  const SIZE extent = g.MeasureString(text, font);
  const int room = w - 2 * kTextIndent;
  // Example: width 100 leaves room 94; text 120 wide starts at 100 - 3 - 120 = -23, so its end
  // sits 3 pixels inside the right edge.
  const int x = extent.cx <= room ? kTextIndent : w - kTextIndent - extent.cx;
  const int y = (h - extent.cy) / 2;
  // Clipping to the inner box keeps overflowing text off the border.
  g.SetClip(RECT{1, 1, w - 1, h - 1});
  g.DrawString(text, font, kTextColor, static_cast<float>(x), static_cast<float>(y));
  g.ResetClip();
}

}  // namespace platform
