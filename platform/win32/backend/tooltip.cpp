// Tooltips: a tracking tooltip control per owner, shown with one line of text just below the
// pointer and destroyed with its owner.
#include "win32/backend/win32_backend_impl.h"

#include <commctrl.h>

namespace platform::win32 {
namespace {

::TTTOOLINFOW ToolFor(::HWND tip, const std::wstring* text) {
  ::TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = ::GetParent(tip);
  // Every call describes tool 1 on the tooltip's parent window, so each tooltip has exactly one
  // tool, placed at absolute tracking positions.
  tool.uId = 1;
  tool.lpszText = text ? const_cast<wchar_t*>(text->c_str()) : nullptr;
  return tool;
}

}  // namespace

// Each visible call updates the text and moves the tip to the pointer plus (4, 20). For example, a
// pointer at (100, 50) puts the tip at (104, 70).
void Win32Backend::ShowTooltip(HWND owner, const std::wstring& text, bool visible) {
  auto it = tooltips_.find(owner);
  ::HWND tip = it == tooltips_.end() ? nullptr : it->second;
  if (!visible) {
    // Hiding only stops tracking; the control lives until ForgetWindow destroys it.
    if (tip) {
      ::TTTOOLINFOW tool = ToolFor(tip, nullptr);
      ::SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<::LPARAM>(&tool));
    }
    return;
  }
  NativeWindow* w = Find(owner);
  if (!w || !w->native) return;
  if (!tip) {
    // Common controls are initialised once per process, on the first tooltip.
    static const bool initialised = [] {
      ::INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
      return ::InitCommonControlsEx(&init) != FALSE;
    }();
    (void)initialised;
    // The root top-level owns the tooltip, and ToolFor reads it back as the tool's window.
    const ::HWND top = ::GetAncestor(w->native, GA_ROOT);
    tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, top, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
    if (!tip) return;
    ::TTTOOLINFOW tool = ToolFor(tip, &text);
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<::LPARAM>(&tool));
    tooltips_[owner] = tip;
  }
  ::TTTOOLINFOW tool = ToolFor(tip, &text);
  ::SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<::LPARAM>(&tool));
  ::POINT p{};
  ::GetCursorPos(&p);
  ::SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(p.x + 4, p.y + 20));
  ::SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<::LPARAM>(&tool));
}

}  // namespace platform::win32
