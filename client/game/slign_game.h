#pragma once
// The game window: a borderless, resizable top-level window with its own 40-pixel caption bar
// (logo, title, image buttons) and the game's page in an embedded browser below it. The launcher
// creates it when the access page opens the game and deletes it when the player leaves; it sees
// the launcher only as a LauncherHost.
#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "browser/web_browser.h"
#include "browser/web_ctrl_interface.h"
#include "game/caption_buttons.h"
#include "game/caption_layout.h"
#include "game/game_images.h"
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

constexpr platform::UINT_PTR kActivationTimerId = 1001;

class CSlignGame : public platform::CWnd, public platform::DWebBrowserEvents2 {
 public:
  // Creates the window at once, hidden. When creation fails the object has no window.
  // `cleanerSteps`: what a cache clearing does (tests put in quick steps of their own).
  explicit CSlignGame(LauncherHost& host,
                      game_workers::CacheCleanerSteps cleanerSteps = game_workers::CacheCleanerSteps::Platform());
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

  // For tests and the workers: what the frame holds now.
  const CaptionLayout& Layout() const { return m_layout; }
  const CaptionButtons& Buttons() const { return m_buttons; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  platform::IWebBrowser2* GetBrowser() const { return m_pBrowser.Get(); }
  platform::HWND BrowserWindow() const { return m_wndBrowser.GetSafeHwnd(); }
  const platform::CToolTipCtrl& Tooltip() const { return m_tooltip; }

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
  void ReleaseBrowser();
  void DrawButtonStacked(platform::Graphics& g, int image, const platform::RECT& r, int state);
  void DrawButtonSideBySide(platform::Graphics& g, int image, const platform::RECT& r, int state);

  int m_nWidth = 0;
  int m_nHeight = 0;
  std::array<std::shared_ptr<platform::Image>, kGameImageCount> m_images;
  CaptionLayout m_layout{};
  CaptionButtons m_buttons;
  int m_bTracking = 0;  // 1 while a mouse-leave notification is wanted
  std::unique_ptr<platform::FontFamily> m_pFontFamily;
  std::unique_ptr<platform::Font> m_pTitleFont;
  platform::CToolTipCtrl m_tooltip;
  CWebBrowser m_wndBrowser;
  platform::ComPtr<platform::IWebBrowser2> m_pBrowser;
  platform::ComPtr<CWebCtrlInterFace> m_pSite;
  platform::RECT m_rcBrowser{};
  bool m_bHasService = false;  // the customer-service button exists
};
