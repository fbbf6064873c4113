// What the game window's buttons, keys and browser events do.
#include "slign_game.h"

#include "game/game_page_rules.h"
#include "platform/app.h"
#include "bosskey/run_bosskey_dialog.h"
#include "platform/process.h"
#include "platform/trace.h"
#include "popups/popup_commands.h"

using namespace platform;

void CSlignGame::LeaveGameCommand() {
  const WindowWatch self(*this);
  const int answer = MessageBox(nullptr, L"确定要退出当前正在玩的游戏吗？", L"退出提示", MB_OKCANCEL | MB_ICONQUESTION);
  // Gone meanwhile (the launcher's exit, an earlier leave): the launcher has this window already.
  if (answer == IDOK && self.Alive()) m_host.LeaveGame();
}

// F9: the page the game was opened with, not the page shown now.
void CSlignGame::Reload() {
  if (m_pBrowser) Navigate(m_host.Shared().gameUrl);
}

void CSlignGame::Navigate(const std::wstring& address) {
  NavigateTo(m_pBrowser.Get(), address);
}

void CSlignGame::OnClearCacheCommand() {
  if (m_cleaner) m_cleaner->Start();
}
void CSlignGame::OnPayCommand() { popups::PayCommand(m_host, *this, m_pPayWnd); }
void CSlignGame::OnActivationCommand() { popups::ActivationCommand(m_host, *this, m_pJihuoWnd); }
// The dialog changes the boss key itself; its answer means nothing here.
void CSlignGame::OnBossKeyCommand() { RunBossKeyDialog(this, m_host); }

void CSlignGame::TitleChange(BSTR) {}

// Not cancelled: the platform hands the address to the desktop's browser.
void CSlignGame::NewWindow3(IDispatch**, VARIANT_BOOL*, DWORD, BSTR, BSTR) {}

// "client://loadgame" navigations lead to the page address they carry; the navigation that
// raised the event goes on and is superseded.
void CSlignGame::BeforeNavigate2(IDispatch*, VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL*) {
  std::wstring address;
  VariantText(url, &address);
  if (std::optional<std::wstring> target = LoadGameTarget(address)) Navigate(*target);
}

// After each HTML document the allocator hands its free memory back (our stand-in for emptying
// the process's working set).
void CSlignGame::DocumentComplete(IDispatch*, VARIANT*) {
  if (!m_pBrowser) return;
  ComPtr<IDispatch> document;
  if (FAILED(m_pBrowser->get_Document(document.Put())) || !document) return;
  if (!QueryAs<IHTMLDocument2>(document.Get(), IID_IHTMLDocument2)) return;
  TraceMilestone("game-loaded");
  TrimOwnWorkingSet();
}
