// The game window's life: construction, creation, size changes, private messages and teardown.
#include "slign_game.h"

#include "browser/web_ctrl_config.h"
#include "game/service/chat_mailbox.h"
#include "game/game_page_rules.h"
#include "launcher_host/client_messages.h"
#include "platform/app.h"
#include "popups/popup_commands.h"

using namespace platform;

namespace {
// The window Current reports. It is set in OnCreate, and the destructor and OnDestroy clear it
// only when it still points at this window, so a newer game window stays current.
CSlignGame* g_currentGame = nullptr;
}

CSlignGame* CSlignGame::Current() { return g_currentGame; }

CSlignGame::CSlignGame(LauncherHost& host, game_workers::CacheCleanerSteps cleanerSteps,
                       game_service::ServiceSetup service)
    : m_host(host), m_cleanerSteps(std::move(cleanerSteps)), m_serviceSetup(std::move(service)) {
  // Made before CreateEx, because OnCreate, which runs inside it, installs this site on the
  // browser control.
  m_pSite = ComPtr<CWebCtrlInterFace>::Adopt(CreateWebCtrlSite(kSlignGameBrowser, nullptr));
  // Created with a zero rectangle; OnCreate computes the real placement and moves the window.
  CreateEx(0, L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
           RECT{0, 0, 0, 0}, nullptr);
}

CSlignGame::~CSlignGame() {
  if (g_currentGame == this) g_currentGame = nullptr;
  // Destroying first runs OnDestroy, which stops the workers while the popups below still exist.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow();
  delete m_pPayWnd;
  delete m_pJihuoWnd;
  delete m_pVipmsgWnd;
}

void CSlignGame::LoadImages() {
  // A slot whose image failed to load stays null, and ImageSizes gives it a zero size.
  for (int i = 0; i < kGameImageCount; ++i) m_images[i] = Image::FromResource(kGameImageIds[i]);
}

CaptionImageSizes CSlignGame::ImageSizes() const {
  auto size = [this](int slot) {
    const Image* img = m_images[slot].get();
    return img ? ImageSize{img->GetWidth(), img->GetHeight()} : ImageSize{};
  };
  return CaptionImageSizes{size(kImgPay),      size(kImgServer),   size(kImgClearCache), size(kImgBossKey),
                           size(kImgMinimize), size(kImgMaximize), size(kImgClose)};
}

void CSlignGame::ComputeLayout() {
  // A bound account gets no activation button: its rectangle stays empty, and ServiceRect is told
  // whether that button takes space.
  RECT activation = m_host.Shared().accountBound ? RECT{} : ActivationRect(m_nWidth);
  m_activationRect->Set(activation);
  // The service button appears only once fields exist and a size change has set m_bServicePlaced.
  RECT service = m_serviceFields && m_bServicePlaced ? ServiceRect(m_nWidth, !activation.IsEmpty()) : RECT{};
  m_serviceRect->Set(service);
  m_layout = ComputeCaptionLayout(m_nWidth, ImageSizes(), activation, service);
  // The cleaner is given the new clear-cache rectangle so that its spinner follows the layout.
  if (m_cleaner) m_cleaner->SetButtonRect(m_layout.clearCache);
}

CaptionContext CSlignGame::Context() const {
  const SharedLauncherState& shared = m_host.Shared();
  return CaptionContext{shared.accountBound != 0, shared.maximized != 0, m_serviceFields.has_value()};
}

int CSlignGame::OnCreate() {
  if (CWnd::OnCreate() == -1) return -1;
  LoadImages();
  InitialPlacement place = ComputeInitialPlacement(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  m_nWidth = place.width;
  m_nHeight = place.height;
  ComputeLayout();
  MoveWindow(place.x, place.y, place.width, place.height, TRUE);
  SetWindowText(kGameWindowText);
  // Made current and registered with the mailbox before the browser exists. From here on, module
  // news posts WM_SERVICE_BLINK to this handle.
  g_currentGame = this;
  game_service::ChatMailbox::Instance().Register(m_hWnd);

  // The browser fills the frame inside its border, below the caption bar.
  m_rcBrowser = RECT{kBorder, kCaptionHeight, m_nWidth - kBorder, m_nHeight - kBorder};
  if (!m_wndBrowser.Create(L"", WS_CHILD | WS_VISIBLE, m_rcBrowser, this, kSlignGameBrowser.controlId, this)) {
    return -1;
  }
  InstallWebCtrlSite(m_wndBrowser.GetControlUnknown(), m_pSite.Get());
  m_pBrowser = QueryWebBrowser(m_wndBrowser.GetControlUnknown());
  // Without the browser interface, the control is destroyed and -1 fails the whole creation.
  if (!m_pBrowser) {
    m_wndBrowser.DestroyWindow();
    return -1;
  }
  Navigate(m_host.Shared().gameUrl);
  m_wndBrowser.ShowWindow(SW_SHOW);
  m_pBrowser->put_Silent(VARIANT_TRUE);

  m_pFontFamily = std::make_unique<FontFamily>(L"宋体");
  m_pTitleFont = std::make_unique<Font>(*m_pFontFamily, 13.0f, FontStyle::Regular);

  m_tooltip.Create(this);
  m_tooltip.UpdateTipText(L"");
  m_tooltip.Hide();

  m_cleaner = std::make_unique<game_workers::CacheCleaning>(m_hWnd, m_images[kImgSpinner], m_cleanerSteps);
  m_cleaner->SetButtonRect(m_layout.clearCache);
  // Only an unbound account gets the activation animation. Its predicate reads the bound flag
  // live, so binding later is noticed.
  if (m_host.Shared().accountBound == 0) {
    m_animation = std::make_unique<game_workers::ActivationAnimation>(
        *this, m_images[kImgActivation], m_activationRect, [this] { return m_host.Shared().accountBound != 0; });
    m_animation->Arm();
  }
  // Shares m_service with the blink worker and the service rectangle with the layout, which keeps
  // it up to date.
  m_blink = std::make_unique<game_service::ServiceBlink>(*this, m_images[kImgService], m_serviceRect, m_service);
  return 0;
}

void CSlignGame::OnSize(UINT type, int cx, int cy) {
  // A minimised window keeps the size it will come back with.
  if (type == SIZE_MINIMIZED) {
    // Returning here keeps m_nWidth, m_nHeight and the layout at their last restored values.
    Default();
    return;
  }
  if (type == SIZE_MAXIMIZED) {
    // Maximising fills the work area, not the whole screen, and the work area's size replaces cx
    // and cy.
    RECT work = GetWorkArea();
    MoveWindow(work, TRUE);
    cx = work.Width();
    cy = work.Height();
  }
  m_nWidth = cx;
  m_nHeight = cy;
  // Once the customer-service fields exist every size change places the service button.
  if (m_serviceFields) m_bServicePlaced = true;
  if (m_wndBrowser.GetSafeHwnd()) {
    RECT client;
    GetClientRect(&client);
    // Client width - 4 wide and cy - 42 high: the 2-pixel border stays visible all round.
    m_rcBrowser = RECT{kBorder, kCaptionHeight, client.right - kBorder, cy - kBorder};
    // FALSE: the move is not repainted here; the layout and Default below follow.
    m_wndBrowser.MoveWindow(m_rcBrowser, FALSE);
  }
  ComputeLayout();
  Default();
}

void CSlignGame::OnSysCommand(UINT id, LPARAM lParam) {
  // A close from the desktop (its close button, Alt+F4) is leaving the game: the launcher comes
  // back and closes and deletes this window, as after the leave question.
  if ((id & 0xFFF0) == SC_CLOSE) {
    m_host.LeaveGame();
    return;
  }
  CWnd::OnSysCommand(id, lParam);
  // IsWindow guards against the window being gone after the default handling. A maximise sets the
  // shared flag and refits the window to the work area.
  if (id == SC_MAXIMIZE && IsWindow(m_hWnd)) {
    m_host.Shared().maximized = 1;
    MoveWindow(GetWorkArea(), TRUE);
    UpdateWindow();
  }
}

void CSlignGame::OnTimer(UINT_PTR id) {
  // Every timer goes to both; the blink ignores ids other than its own, and Default still runs for
  // every timer.
  if (m_animation) m_animation->OnTimer(id);
  if (m_blink) m_blink->OnTimer(id);
  Default();
}

void CSlignGame::OnGetMinMaxInfo(MINMAXINFO* info) {
  // The minimum track size stops a drag below kGameMinWidth by kGameMinHeight.
  if (info) info->ptMinTrackSize = POINT{kGameMinWidth, kGameMinHeight};
  Default();
}

LRESULT CSlignGame::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // These are separate checks, and each message still reaches CWnd::WindowProc afterwards.
  if (msg == WM_CLOSE_PAY) ClosePayPopup();
  if (msg == WM_CLOSE_ACTIVATION) CloseActivationPopup();
  if (msg == WM_SERVICE_BLINK) OnServiceBlink();
  if (msg == WM_SERVICE_SHOW) OnServiceShow(static_cast<int>(wParam));
  if (msg == WM_SERVICE_CLOSE) OnServiceClose();
  return CWnd::WindowProc(msg, wParam, lParam);
}

void CSlignGame::ClosePayPopup() { popups::ClosePopup(m_pPayWnd); }
void CSlignGame::CloseActivationPopup() { popups::ClosePopup(m_pJihuoWnd); }

// No worker draws on this window once this returns.
void CSlignGame::StopWorkers() {
  if (m_cleaner) m_cleaner->Stop();
  if (m_animation) m_animation->Stop();
  StopService();
}

void CSlignGame::ReleaseBrowser() {
  ShutDownBrowser(m_pSite, m_pBrowser, m_wndBrowser);
}

void CSlignGame::OnClose() {
  // Workers stop first, so none draws while the images, fonts and browser are released below.
  StopWorkers();
  for (auto& image : m_images) image.reset();
  KillTimer(kActivationTimerId);
  m_pTitleFont.reset();
  m_pFontFamily.reset();
  ReleaseBrowser();
  m_tooltip.DestroyWindow();
  Default();  // destroys the window
}

void CSlignGame::OnDestroy() {
  if (g_currentGame == this) g_currentGame = nullptr;
  // Destroyed while the launcher still holds it (not by the launcher's leaving): the launcher must
  // come back and forget this window.
  const bool launcherHoldsUs = m_host.GameWindowHandle() == m_hWnd;
  // After OnClose these run a second time, once the workers are already stopped.
  StopWorkers();
  m_tooltip.DestroyWindow();
  ReleaseBrowser();
  CWnd::OnDestroy();
  // The launcher is told only after CWnd::OnDestroy has finished this window's own teardown.
  if (launcherHoldsUs) m_host.LeaveGame();
}
