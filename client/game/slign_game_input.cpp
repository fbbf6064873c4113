// The game window's pointer and keyboard: caption buttons, tooltip, moving, resizing, maximising.
#include "slign_game.h"
#include "game/resize_zones.h"

using namespace platform;

// Each rectangle is invalidated without erasing; OnEraseBkgnd already skips the background, so
// OnPaint paints every pixel of these areas itself.
void CSlignGame::InvalidateAll(const std::vector<RECT>& rects) {
  for (const RECT& r : rects) InvalidateRect(&r, FALSE);
}

// Which rectangles are repainted depends on the layout and on whether a cache clearing runs, since
// the clear-cache button is drawn from another image while busy.
void CSlignGame::Refresh() { InvalidateAll(RefreshRects(m_layout, Cleaning())); }

// A visible tooltip keeps its text, so repeated moves over the boss-key button do not reset or
// re-show it.
void CSlignGame::ShowTooltip(const std::wstring& text) {
  if (m_tooltip.IsVisible()) return;
  m_tooltip.UpdateTipText(text);
  m_tooltip.Show();
}

// Hiding an already hidden tip does nothing; otherwise the text is emptied after hiding.
void CSlignGame::HideTooltip() {
  if (!m_tooltip.IsVisible()) return;
  m_tooltip.Hide();
  m_tooltip.UpdateTipText(L"");
}

// The animation empties the activation rectangle once the account is bound; hit tests use what it
// holds now.
void CSlignGame::SyncActivationRect() { m_layout.activation = m_activationRect->Get(); }

// The rectangle is synced first so the hit test sees an activation button that the animation
// thread has already emptied.
void CSlignGame::OnMouseMove(UINT, POINT pt) {
  SyncActivationRect();
  MoveOutcome out = m_buttons.OnMove(m_layout, Context(), pt);
  if (out.refresh) Refresh();
  if (out.tooltip == TooltipChange::Hide) HideTooltip();
  if (out.tooltip == TooltipChange::ShowBossKeyName) ShowTooltip(m_host.Shared().bossKeyName);
  // The desktop reports every leave; the flag says one is wanted.
  m_bTracking = true;
  Default();
}

// Only a leave that follows a move hides the tooltip; the flag is cleared, so a second leave
// notice does nothing.
void CSlignGame::OnMouseLeave() {
  if (m_bTracking) {
    m_bTracking = false;
    HideTooltip();
  }
  Default();
}

// The service button acts at the press (Perform ignores it at release); a press on the drag area
// releases capture and hands the mouse to the system's move loop.
void CSlignGame::OnLButtonDown(UINT, POINT pt) {
  SyncActivationRect();
  PressOutcome out = m_buttons.OnDown(m_layout, Context(), pt);
  InvalidateAll(out.invalidate);
  if (out.action == CaptionAction::MoveWindow) {
    ReleaseCapture();
    SendMessage(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
  }
  if (out.action == CaptionAction::Service) OnServiceCommand();
  // The synchronous move loop or the service command may leave the window destroyed, so Default
  // runs only while the handle is still a window.
  if (IsWindow(m_hWnd)) Default();
}

void CSlignGame::OnLButtonUp(UINT, POINT pt) {
  SyncActivationRect();
  PressOutcome out = m_buttons.OnUp(m_layout, Context(), pt);
  InvalidateAll(out.invalidate);
  const WindowWatch self(*this);
  Perform(out.action);  // the leave question and the boss-key dialog run a message loop
  // Default is skipped when the window was destroyed during the action.
  if (self.Alive()) Default();
}

void CSlignGame::OnLButtonDblClk(UINT, POINT pt) {
  // Whether a double click toggles is decided from the layout and point alone.
  if (CaptionButtons::DoubleClickToggles(m_layout, pt)) ToggleMaximize();
  Default();
}

void CSlignGame::Perform(CaptionAction action) {
  switch (action) {
    case CaptionAction::LeaveGame: LeaveGameCommand(); break;
    case CaptionAction::ToggleMaximize: ToggleMaximize(); break;
    case CaptionAction::Minimize: SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
    case CaptionAction::ClearCache: OnClearCacheCommand(); break;
    case CaptionAction::BossKey: OnBossKeyCommand(); break;
    case CaptionAction::Pay: OnPayCommand(); break;
    case CaptionAction::Activation: OnActivationCommand(); break;
    case CaptionAction::Service:  // acted on at the press
    case CaptionAction::MoveWindow:
    case CaptionAction::None: break;
  }
}

// Only the restore branch clears the shared maximized flag here; the maximize branch just sends
// SC_MAXIMIZE.
void CSlignGame::ToggleMaximize() {
  SharedLauncherState& shared = m_host.Shared();
  if (shared.maximized) {
    shared.maximized = 0;
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    Invalidate(FALSE);
  } else {
    SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  }
  // The pay pop-up sits 400 pixels left of the right edge and just under the 40-pixel caption;
  // with m_nWidth 1000 it goes to x=600, 238 by 270.
  if (m_pPayWnd && IsWindow(m_pPayWnd->GetSafeHwnd())) m_pPayWnd->MoveWindow(m_nWidth - 400, 40, 238, 270, TRUE);
}

// Resize zones are tested in client coordinates; points outside them get the default hit test.
LRESULT CSlignGame::OnNcHitTest(POINT screen) {
  RECT client;
  GetClientRect(&client);
  POINT p = screen;
  ScreenToClient(&p);
  LRESULT hit = ResizeZoneAt(client.right, client.bottom, p);
  if (hit != HTNOWHERE) return hit;
  return Default();
}

// The cursor comes from the hit code each time; returning TRUE keeps the default cursor from
// replacing it.
BOOL CSlignGame::OnSetCursor(CWnd*, UINT hitTest, UINT) {
  SetCursor(LoadCursor(CursorForHit(hitTest)));
  return TRUE;
}

void CSlignGame::OnNcLButtonDown(UINT hitTest, POINT screen) {
  if (m_host.Shared().maximized) return;  // a maximised window is neither moved nor sized
  // SC_SIZE plus the edge value tells the system's size loop which edge or corner is dragged.
  if (const SizeEdge edge = SizeEdgeForHit(hitTest); edge != SizeEdge::NoEdge) {
    SendMessage(WM_SYSCOMMAND, SC_SIZE + static_cast<UINT>(edge), MAKELPARAM(screen.x, screen.y));
  }
  Default();
}

void CSlignGame::OnNcLButtonUp(UINT, POINT screen) {
  PostMessage(WM_NCLBUTTONDOWN, HTCLIENT, MAKELPARAM(screen.x, screen.y));
  Default();
}

BOOL CSlignGame::PreTranslateMessage(MSG* msg) {
  // The low four bits of a system command's wParam are reserved, hence the 0xFFF0 mask.
  if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == SC_MINIMIZE) {
    ShowWindow(SW_MINIMIZE);
    return TRUE;
  }
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;  // pages never see Escape
  // F9 reloads the opening page and still passes the key on.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F9) {
    Reload();
    return CWnd::PreTranslateMessage(msg);
  }
  // Copy and cut go to the page's own handling.
  const bool key = msg->message == WM_KEYDOWN || msg->message == WM_KEYUP;
  // A negative key state means Control is held; these key downs and ups are consumed even when the
  // browser gives no in-place active object.
  if (key && (msg->wParam == 'C' || msg->wParam == 'X') && GetKeyState(VK_CONTROL) < 0) {
    if (auto active = QueryAs<IOleInPlaceActiveObject>(m_pBrowser.Get(), IID_IOleInPlaceActiveObject)) {
      active->TranslateAccelerator(msg);
    }
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}
