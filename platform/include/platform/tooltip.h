#pragma once
// A tooltip control with one tool covering its whole owner window: the text shows in a small
// pop-up next to the pointer while the tooltip is visible.
#include <string>

#include "platform/types.h"

namespace platform {

class CWnd;

class CToolTipCtrl {
 public:
  CToolTipCtrl() = default;
  ~CToolTipCtrl();
  CToolTipCtrl(const CToolTipCtrl&) = delete;
  CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;

  // Creates the control for `owner` with an empty tool text, hidden.
  bool Create(CWnd* owner);
  // Sets the tool's text; a visible tooltip shows the new text at once.
  void UpdateTipText(const std::wstring& text);
  void Show();
  void Hide();
  bool IsVisible() const { return visible_; }
  const std::wstring& Text() const { return text_; }
  bool Exists() const { return owner_ != nullptr; }
  // Hides the tooltip and detaches it from its owner.
  void DestroyWindow();

 private:
  HWND owner_ = nullptr;
  std::wstring text_;
  bool visible_ = false;
};

}  // namespace platform
