// The launcher's game window: opened on the access page's request, closed and deleted when the
// player leaves the game (or the desktop closes it).
#include "game/slign_game.h"
#include "main_wnd.h"
#include "platform/trace.h"

using namespace platform;

platform::CWnd* CMainWnd::GameWindow() const { return m_state.game; }

platform::HWND CMainWnd::GameWindowHandle() const { return m_state.game ? m_state.game->GetSafeHwnd() : nullptr; }

bool CMainWnd::OpenGameWindow() {
  TraceMilestone("game-request");
  auto* game = new CSlignGame(*this);
  if (!IsWindow(game->GetSafeHwnd())) {
    delete game;  // creation failed: nothing to show
    return false;
  }
  m_state.game = game;
  TraceMilestoneOnMap(game->GetSafeHwnd(), "game-mapped");
  if (m_state.shared.maximized) game->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  game->ShowWindow(SW_SHOW);
  if (m_state.imStartPending) PostMessage(WM_START_IM);  // the request that came before the window
  return true;
}

// The launcher forgets the window before closing it, so that the window can tell this close from
// one that does not come from the launcher.
void CMainWnd::CloseGameWindow() {
  CSlignGame* game = m_state.game;
  m_state.game = nullptr;
  if (!game) return;
  if (IsWindow(game->GetSafeHwnd())) game->SendMessage(WM_CLOSE);
  delete game;
}

void CMainWnd::StartGameCustomerService(std::wstring imRequest) {
  if (m_state.game) m_state.game->StartCustomerService(std::move(imRequest));
}
