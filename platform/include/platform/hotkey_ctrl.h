#pragma once
// The hot-key control: a child window in which the player presses a key combination. It shows
// the combination as "Ctrl + Alt + Z" (the modifiers held so far while choosing, "无" without a
// key) in a white box, and exchanges it as a 16-bit value (HKM_SETHOTKEY / HKM_GETHOTKEY: low
// byte the virtual-key code, high byte the HOTKEYF_* flags). A click gives it the keyboard focus.
#include <optional>
#include <string>

#include "platform/draw.h"
#include "platform/hotkey_entry.h"
#include "platform/window.h"

namespace platform {

class CHotKeyCtrl : public CWnd {
 public:
  // A child (add WS_CHILD to `style`) of `parent` with the control id `id`.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetHotKey(WORD vk, WORD modifiers);
  // The value as HKM_GETHOTKEY answers it.
  DWORD GetHotKey() const;
  void GetHotKey(WORD& vk, WORD& modifiers) const;
  // The key-name text of the combination held ("Ctrl + Alt + Z"); empty without a key.
  std::wstring GetHotKeyName() const;
  // What the control shows now.
  std::wstring GetDisplayText() const { return entry_.Text(); }
  bool HasFocusFrame() const { return focused_; }

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  UINT HeldModifiers() const;
  HotKeyEntry entry_;
  std::optional<Font> font_;
  bool focused_ = false;
};

}  // namespace platform
