#pragma once
// The game window: a borderless, resizable top-level window with its own 40-pixel caption bar
// (logo, title, image buttons) and the game's page in an embedded browser below it. The launcher
// creates it when the access page opens the game and deletes it when the player leaves; it sees
// the launcher only as a LauncherHost.
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "browser/web_browser.h"
#include "browser/web_ctrl_interface.h"
#include "game/caption_buttons.h"
#include "game/caption_layout.h"
#include "game/game_images.h"
#include "game/service/heartbeat.h"
#include "game/service/service_blink.h"
#include "game/service/service_module.h"
#include "game/service/service_setup.h"
#include "game/service/service_state.h"
#include "game/workers/activation_animation.h"
#include "game/workers/cache_cleaner.h"
#include "game/workers/shared_rect.h"
#include "launcher_host/launcher_host.h"
#include "platform/browser.h"
#include "platform/draw.h"
#include "platform/tooltip.h"
#include "platform/window.h"
#include "popups/jihuo_wnd.h"
#include "popups/pay_wnd.h"
#include "popups/vipmsg_wnd.h"

constexpr platform::UINT_PTR kActivationTimerId = 1001;

class CSlignGame : public platform::CWnd, public platform::DWebBrowserEvents2 {
 public:
  // Creates the window at once, hidden. When creation fails the object has no window.
  // `cleanerSteps`: what a cache clearing does (tests put in quick steps of their own).
  // `service`: the customer-service module and hosts (tests put in their own).
  explicit CSlignGame(LauncherHost& host,
                      game_workers::CacheCleanerSteps cleanerSteps = game_workers::CacheCleanerSteps::Platform(),
                      game_service::ServiceSetup service = game_service::ServiceSetup::Build());
  ~CSlignGame() override;

  // The game window that exists now, or null (cleared when its window is destroyed).
  static CSlignGame* Current();

  // Browser events of the game page.
  void TitleChange(platform::BSTR text) override;
  void NewWindow3(platform::IDispatch** ppDisp, platform::VARIANT_BOOL* cancel, platform::DWORD flags,
                  platform::BSTR urlContext, platform::BSTR url) override;
  void BeforeNavigate2(platform::IDispatch* disp, platform::VARIANT* url, platform::VARIANT* flags,
                       platform::VARIANT* targetFrame, platform::VARIANT* postData, platform::VARIANT* headers,
                       platform::VARIANT_BOOL* cancel) override;
  void DocumentComplete(platform::IDispatch* disp, platform::VARIANT* url) override;

  // The customer-service start with the access page's IM request (the launcher's message 1225).
  void StartCustomerService(std::wstring imRequest);

  // For tests and the workers: what the frame holds now.
  const CaptionLayout& Layout() const { return m_layout; }
  const CaptionButtons& Buttons() const { return m_buttons; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  platform::IWebBrowser2* GetBrowser() const { return m_pBrowser.Get(); }
  platform::HWND BrowserWindow() const { return m_wndBrowser.GetSafeHwnd(); }
  const platform::CToolTipCtrl& Tooltip() const { return m_tooltip; }
  // Customer service: the chat window (or null), the shared flags, the fields (absent before the
  // first start), the running heartbeat (or null) and the chat page address.
  CVipmsgWnd* ChatWindow() const { return m_pVipmsgWnd; }
  // The pay and activation pop-ups, or null.
  CPayWnd* PayWindow() const { return m_pPayWnd; }
  CJihuoWnd* ActivationWindow() const { return m_pJihuoWnd; }
  const game_service::ServiceState& ServiceFlags() const { return *m_service; }
  const std::optional<game_service::ServiceFields>& ServiceFieldsNow() const { return m_serviceFields; }
  const game_service::Heartbeat* HeartbeatNow() const { return m_heartbeat.get(); }
  const game_service::ServiceBlink* BlinkNow() const { return m_blink.get(); }
  std::wstring ChatPage() const;

 protected:
  platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;
  platform::BOOL PreTranslateMessage(platform::MSG* msg) override;
  int OnCreate() override;
  void OnClose() override;
  void OnDestroy() override;
  void OnPaint() override;
  platform::BOOL OnEraseBkgnd() override { return platform::TRUE; }
  void OnSize(platform::UINT type, int cx, int cy) override;
  void OnSysCommand(platform::UINT id, platform::LPARAM lParam) override;
  void OnTimer(platform::UINT_PTR id) override;
  void OnMouseMove(platform::UINT flags, platform::POINT pt) override;
  void OnLButtonDown(platform::UINT flags, platform::POINT pt) override;
  void OnLButtonUp(platform::UINT flags, platform::POINT pt) override;
  void OnLButtonDblClk(platform::UINT flags, platform::POINT pt) override;
  void OnMouseLeave() override;
  platform::LRESULT OnNcHitTest(platform::POINT screen) override;
  platform::BOOL OnSetCursor(platform::CWnd* wnd, platform::UINT hitTest, platform::UINT message) override;
  void OnNcLButtonDown(platform::UINT hitTest, platform::POINT screen) override;
  void OnNcLButtonUp(platform::UINT hitTest, platform::POINT screen) override;
  void OnGetMinMaxInfo(platform::MINMAXINFO* info) override;

  // The cleaning flag: set from the clear-cache click until the cleaner has done its work.
  virtual bool Cleaning() const { return m_cleaner && m_cleaner->IsCleaning(); }

  // Commands of buttons whose work lives elsewhere.
  virtual void OnClearCacheCommand();
  virtual void OnPayCommand();
  virtual void OnActivationCommand();
  virtual void OnBossKeyCommand();
  // The pop-ups' requests to be closed (messages 1127 and 1128).
  void ClosePayPopup();
  void CloseActivationPopup();
  // Customer service: the service button's press, messages 1226, 1227 and 1228.
  void OnServiceCommand();
  void OnServiceBlink();
  void OnServiceShow(int showOnLoad);
  void OnServiceClose();

  LauncherHost& m_host;
  // The pop-ups this window owns, or null.
  CPayWnd* m_pPayWnd = nullptr;
  CJihuoWnd* m_pJihuoWnd = nullptr;
  // The workers that draw on this window: the clear-cache spinner (with its cleaner) and the
  // activation button's animation. Both are stopped first thing when the window closes.
  game_workers::CacheCleanerSteps m_cleanerSteps;
  std::unique_ptr<game_workers::CacheCleaning> m_cleaner;
  std::unique_ptr<game_workers::ActivationAnimation> m_animation;
  // The activation rectangle, shared with the animation, which empties it once the account is bound.
  std::shared_ptr<game_workers::SharedRect> m_activationRect = std::make_shared<game_workers::SharedRect>();

 private:
  void LoadImages();
  CaptionImageSizes ImageSizes() const;
  void ComputeLayout();
  void SyncActivationRect();
  CaptionContext Context() const;
  void Refresh();
  void ShowTooltip(const std::wstring& text);
  void HideTooltip();
  void InvalidateAll(const std::vector<platform::RECT>& rects);
  void Perform(CaptionAction action);
  void ToggleMaximize();
  void LeaveGameCommand();
  void Reload();
  void Navigate(const std::wstring& address);
  void StopWorkers();
  void StopService();
  // The module's chat page, stored for this window, then message 1227 with `showOnLoad`.
  void LinkStep(int showOnLoad);
  game_service::ServiceModule& Module() const;
  // What the blinking worker runs when no chat page was asked for yet (never touches the window).
  std::function<void()> BlinkLinkRequest() const;
  void ReleaseBrowser();
  void DrawButtonStacked(platform::Graphics& g, int image, const platform::RECT& r, int state);
  void DrawButtonSideBySide(platform::Graphics& g, int image, const platform::RECT& r, int state);

  int m_nWidth = 0;
  int m_nHeight = 0;
  std::array<std::shared_ptr<platform::Image>, kGameImageCount> m_images;
  CaptionLayout m_layout{};
  CaptionButtons m_buttons;
  bool m_bTracking = false;  // set while a mouse-leave notification is wanted
  std::unique_ptr<platform::FontFamily> m_pFontFamily;
  std::unique_ptr<platform::Font> m_pTitleFont;
  platform::CToolTipCtrl m_tooltip;
  CWebBrowser m_wndBrowser;
  platform::ComPtr<platform::IWebBrowser2> m_pBrowser;
  platform::ComPtr<CWebCtrlInterFace> m_pSite;
  platform::RECT m_rcBrowser{};
  bool m_bServicePlaced = false;  // the service rectangle is laid out
  game_service::ServiceSetup m_serviceSetup;
  std::optional<game_service::ServiceFields> m_serviceFields;
  std::shared_ptr<game_service::ServiceState> m_service = std::make_shared<game_service::ServiceState>();
  std::shared_ptr<game_workers::SharedRect> m_serviceRect = std::make_shared<game_workers::SharedRect>();
  std::unique_ptr<game_service::ServiceBlink> m_blink;
  std::unique_ptr<game_service::Heartbeat> m_heartbeat;
  CVipmsgWnd* m_pVipmsgWnd = nullptr;
};
