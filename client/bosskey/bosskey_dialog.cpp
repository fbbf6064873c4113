// The boss-key dialog: skin, hover, drag, and replacing the boss key.
#include "bosskey/bosskey_dialog.h"

#include "platform/app.h"
#include "resources/resource_ids.h"

using namespace platform;
using namespace bosskey;

namespace {

// The label drawn on the dialog, the message shown when the host refuses the new key, and the name
// stored when the control reports none; the label is drawn in opaque white.
constexpr wchar_t kLabel[] = L"请输入老板键:";
constexpr wchar_t kRegisterFailed[] = L"注册热键失败";
constexpr wchar_t kNoKeyName[] = L"无";
constexpr ARGB kLabelColor = 0xFFFFFFFF;

}  // namespace

CBosskey::CBosskey(LauncherHost& host, CWnd* parent) : CDialog(IDD_BOSS_KEY, parent), host_(host) {}

BOOL CBosskey::OnInitDialog() {
  CDialog::OnInitDialog();
  background_ = Image::FromResource(IDB_BOSSKEY_BACKGROUND);
  okImage_ = Image::FromResource(IDB_BOSSKEY_OK);
  closeImage_ = Image::FromResource(IDB_BOSSKEY_CLOSE);
  // Close is the 11 x 11 top-right corner; OK spans 60 x 21 at y 73, 56 in from the right. Both
  // rects also bound the repaint on hover.
  closeRect_ = RECT{width_ - 11, 0, width_, 11};
  okRect_ = RECT{width_ - 116, 73, width_ - 56, 94};
  SetWindowPos(nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER);

  controlFont_.CreatePointFont(100, L"Arial");
  control_.Create(kControlStyle, kControlRect, this, IDC_BOSSKEY_HOTKEY);
  control_.SendMessage(WM_SETFONT, controlFont_.Handle(), TRUE);
  control_.ShowWindow(SW_SHOW);
  control_.SetFocus();
  // The control starts from the shared key, converted to the control's value form.
  control_.SendMessage(HKM_SETHOTKEY, ControlValueFromBossKey(host_.Shared().bossKey), 0);

  // If the first family is missing, the second is used and fallbackFont_ is set, which picks the
  // label size here and its placement in OnPaint.
  fontFamily_.emplace(L"微软雅黑");
  if (!fontFamily_->IsAvailable()) {
    fontFamily_.emplace(L"宋体");
    fallbackFont_ = 1;
  }
  labelFont_.emplace(*fontFamily_, LabelFor(fallbackFont_ != 0).pixelSize, FontStyle::Regular);
  return TRUE;
}

void CBosskey::OnPaint() {
  CPaintDC dc(this);
  Surface memory(width_, height_);
  {
    Graphics g(memory);
    if (background_) g.DrawImage(*background_, 0, 0, background_->GetWidth(), background_->GetHeight());
    // Button states pick the sprite row; for example, OK in state 1 is read from y =
    // kOkFrameHeight.
    if (closeImage_) g.DrawImage(*closeImage_, closeRect_, 0, kCloseFrame * buttons_.close, kCloseFrame, kCloseFrame);
    if (okImage_) g.DrawImage(*okImage_, okRect_, 0, kOkFrameHeight * buttons_.ok, okRect_.Width(), kOkFrameHeight);
    if (labelFont_) {
      const LabelLayout l = LabelFor(fallbackFont_ != 0);
      g.DrawString(kLabel, *labelFont_, kLabelColor, RectF{l.x, l.y, l.width, l.height});
    }
  }
  // Drawing into memory first lets the window receive the whole frame in one copy.
  Graphics(dc.surface()).CopySurface(memory, 0, 0);
}

void CBosskey::OnMouseMove(UINT flags, POINT pt) {
  if (buttons_.MouseMove(pt)) {
    InvalidateRect(&closeRect_, FALSE);
    InvalidateRect(&okRect_, FALSE);
  }
  CDialog::OnMouseMove(flags, pt);
}

void CBosskey::OnLButtonDown(UINT flags, POINT pt) {
  // The handle is kept because a drag or the OK and Close actions can destroy the dialog; the base
  // handler then runs only if the window still exists.
  HWND self = m_hWnd;
  if (HitTest(pt) == Hit::None) SendMessage(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
  if (IsWindow(self)) CDialog::OnLButtonDown(flags, pt);
}

void CBosskey::OnLButtonUp(UINT flags, POINT pt) {
  HWND self = m_hWnd;
  switch (HitTest(pt)) {
    case Hit::Close:
      if (buttons_.close == 1) OnCancel();
      break;
    case Hit::Ok:
      ApplyBossKey();
      break;
    case Hit::None:
      break;
  }
  if (IsWindow(self)) CDialog::OnLButtonUp(flags, pt);
}

// An unchanged key just closes. Otherwise the shared state changes only after the host accepts the
// new key, and a refusal shows a message and keeps the dialog open.
void CBosskey::ApplyBossKey() {
  WORD vk = 0, modifiers = 0;
  control_.GetHotKey(vk, modifiers);
  const int value = BossKeyFromControl(vk, modifiers);
  SharedLauncherState& shared = host_.Shared();
  if (value == shared.bossKey) {
    OnOK();
    return;
  }
  if (!host_.ReplaceBossKey(value)) {
    AfxMessageBox(kRegisterFailed, MB_OK);
    return;
  }
  shared.bossKey = value;
  const std::wstring name = control_.GetHotKeyName();
  shared.bossKeyName = name.empty() ? kNoKeyName : name;
  OnOK();
}

// Releases what OnInitDialog loaded before the base class tears the window down.
void CBosskey::OnDestroy() {
  background_.reset();
  okImage_.reset();
  closeImage_.reset();
  fontFamily_.reset();
  labelFont_.reset();
  CDialog::OnDestroy();
}
