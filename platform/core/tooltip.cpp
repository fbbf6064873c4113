// The tooltip control: its state lives here, the desktop shows it.
#include "platform/tooltip.h"

#include "platform/backend.h"
#include "platform/window.h"

namespace platform {

CToolTipCtrl::~CToolTipCtrl() { DestroyWindow(); }

// Only remembers the owner's handle and resets the text and visibility. Nothing reaches the
// desktop until Show.
bool CToolTipCtrl::Create(CWnd* owner) {
  if (!owner || !IsWindow(owner->GetSafeHwnd())) return false;
  owner_ = owner->GetSafeHwnd();
  text_.clear();
  visible_ = false;
  return true;
}

// The text is always stored, but passed on at once only while the tip shows; a later Show uses the
// stored text.
void CToolTipCtrl::UpdateTipText(const std::wstring& text) {
  text_ = text;
  if (visible_ && HasBackend() && IsWindow(owner_)) GetBackend().ShowTooltip(owner_, text_, true);
}

void CToolTipCtrl::Show() {
  if (!owner_ || !IsWindow(owner_) || !HasBackend()) return;
  visible_ = true;
  GetBackend().ShowTooltip(owner_, text_, true);
}

// The desktop is told to hide only if the tip was showing, so repeated Hide calls send nothing.
void CToolTipCtrl::Hide() {
  if (!owner_) return;
  const bool was = visible_;
  visible_ = false;
  if (was && HasBackend()) GetBackend().ShowTooltip(owner_, text_, false);
}

void CToolTipCtrl::DestroyWindow() {
  Hide();
  owner_ = nullptr;
}

}  // namespace platform
