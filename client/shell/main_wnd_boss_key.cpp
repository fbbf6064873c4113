// The launcher's boss key: registering it and what it toggles.
#include "boss_key.h"
#include "main_wnd.h"

using namespace platform;

void CMainWnd::RegisterBossKey() {
  if (m_state.shared.bossKey == kNoBossKey) return;
  HotKeyRegistration reg = ToHotKeyRegistration(m_state.shared.bossKey);
  RegisterHotKey(m_hWnd, kBossHotKeyId, reg.modifiers, reg.vk);
}

bool CMainWnd::ReplaceBossKey(int value) {
  UnregisterHotKey(m_hWnd, kBossHotKeyId);
  if (value == kNoBossKey) return true;
  HotKeyRegistration reg = ToHotKeyRegistration(value);
  return RegisterHotKey(m_hWnd, kBossHotKeyId, reg.modifiers, reg.vk) != FALSE;
}

void CMainWnd::OnHotKey(UINT id, UINT modifiers, UINT vk) {
  if (id == kBossHotKeyId) ToggleBossTarget();
  CWnd::OnHotKey(id, modifiers, vk);
}

// The game window when there is one, else the launcher (the access dialog follows it).
void CMainWnd::ToggleBossTarget() {
  CWnd* target = GameWindow();
  if (!target) target = this;
  if (target->IsWindowVisible()) {
    target->ShowWindow(SW_HIDE);
  } else {
    target->ShowWindow(SW_SHOW);
    target->SetForegroundWindow();
  }
}
