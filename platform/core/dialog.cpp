// Dialogs made from registered templates, modeless or modal.
#include "platform/dialog.h"

#include <map>
#include <mutex>

#include "platform/backend.h"
#include "window_internal.h"

namespace platform {
namespace {

std::map<int, DialogTemplate>& Templates() {
  static std::map<int, DialogTemplate> t;
  return t;
}

std::mutex& TemplatesMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

void RegisterDialogTemplate(int id, DialogTemplate tmpl) {
  std::lock_guard lock(TemplatesMutex());
  Templates()[id] = tmpl;
}

CDialog::CDialog(int templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

bool CDialog::CreateFromTemplate(bool centreOverOwner) {
  DialogTemplate tmpl;
  {
    std::lock_guard lock(TemplatesMutex());
    auto it = Templates().find(templateId_);
    if (it == Templates().end()) return false;
    tmpl = it->second;
  }
  RECT r{0, 0, tmpl.width, tmpl.height};
  if (centreOverOwner && parent_ && parent_->m_hWnd) {
    RECT o;
    parent_->GetWindowRect(&o);
    int x = o.left + (o.Width() - tmpl.width) / 2;
    int y = o.top + (o.Height() - tmpl.height) / 2;
    r = RECT{x, y, x + tmpl.width, y + tmpl.height};
  }
  bool visible = (tmpl.style & WS_VISIBLE) != 0;
  if (!CreateEx(0, L"", tmpl.style & ~WS_VISIBLE, r, parent_)) return false;
  HWND h = m_hWnd;
  OnInitDialog();  // its answer only chose the focus on the platform; nothing here depends on it
  if (!IsWindow(h)) return false;
  if (centreOverOwner && parent_ && parent_->m_hWnd) {
    // A dialog that resized itself during initialisation without moving is centred again with
    // its final size; one that moved itself stays where it put itself.
    RECT now;
    GetWindowRect(&now);
    if (now.left == r.left && now.top == r.top &&
        (now.Width() != r.Width() || now.Height() != r.Height())) {
      RECT o;
      parent_->GetWindowRect(&o);
      SetWindowPos(nullptr, o.left + (o.Width() - now.Width()) / 2,
                   o.top + (o.Height() - now.Height()) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      if (!IsWindow(h)) return false;
    }
  }
  if (visible) ShowWindow(SW_SHOW);
  return IsWindow(h) != FALSE;
}

BOOL CDialog::Create(int templateId, CWnd* parent) {
  templateId_ = templateId;
  parent_ = parent;
  modal_ = false;
  return CreateFromTemplate(false) ? TRUE : FALSE;
}

intptr_t CDialog::DoModal() {
  // The modal loop counts as the dialog's own handling: an object deleted inside it goes when
  // this returns.
  HandlerScope modal(this);
  modal_ = true;
  ended_ = false;
  result_ = IDCANCEL;
  if (!CreateFromTemplate(true)) return -1;
  HWND owner = parent_ ? parent_->m_hWnd : nullptr;
  if (owner) parent_->EnableWindow(FALSE);
  ShowWindow(SW_SHOW);
  SetForegroundWindow();  // a modal dialog takes the keyboard from its disabled owner
  HWND self = m_hWnd;
  GetBackend().RunNestedLoop([&] { return ended_ || !IsWindow(self); });
  if (owner && IsWindow(owner)) {
    parent_->EnableWindow(TRUE);
    parent_->SetForegroundWindow();
  }
  if (IsWindow(self)) DestroyWindow();
  return result_;
}

void CDialog::EndDialog(intptr_t result) {
  result_ = result;
  ended_ = true;
  if (!modal_) ShowWindow(SW_HIDE);
  else if (HasBackend()) GetBackend().Wakeup();
}

void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

}  // namespace platform
