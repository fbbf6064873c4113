#pragma once
// The customer-service chat window: the operator's chat page under a painted title bar, centred
// in the game window. The game window creates it (hidden) when the chat is opened or a message
// comes in, and closes and deletes it when it asks to be closed (message 1228 to the game window
// the launcher holds): by its close button, by the page's "API_close", or by the page closing
// its own window. The page keeps the title up to date with "DialogBoxTopInfo".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chat_title_bar.h"
#include "platform/draw.h"
#include "web_popup.h"

class CVipmsgWnd : public CWebPopup {
 public:
  // `pageUrl`: the chat page. `showOnLoad`: 1 shows the window once its page has loaded, 0 keeps
  // it hidden until the game window shows it. `serviceOffline` runs on the user-interface thread
  // when the page reports the service offline (the game window stops the service button's blink).
  CVipmsgWnd(LauncherHost& host, platform::CWnd* parent, std::wstring pageUrl, int showOnLoad,
             std::function<void()> serviceOffline);
  ~CVipmsgWnd() override;

  void API_close() override;
  void DialogBoxTopInfo(std::wstring payload) override;

  void DocumentComplete(platform::IDispatch* disp, platform::VARIANT* url) override;
  void NewWindow3(platform::IDispatch** ppDisp, platform::VARIANT_BOOL* cancel, platform::DWORD flags,
                  platform::BSTR urlContext, platform::BSTR url) override;
  void WindowClosing(platform::VARIANT_BOOL isChildWindow, platform::VARIANT_BOOL* cancel) override;

  const std::wstring& TitleText() const { return m_strTitle; }
  // The close button: 0 normal, 1 hover, 2 pressed.
  int CloseButtonState() const { return m_closeButton.State(); }
  const platform::RECT& CloseButtonRect() const { return m_rcClose; }

 protected:
  platform::POINT Position(int gameWidth, int gameHeight) const override;
  std::wstring PageAddress() const override { return m_strUrl; }
  platform::RECT BrowserRect() const override { return popups::kChatBrowserRect; }

  int OnCreate() override;
  void OnDestroy() override;
  void OnPaint() override;
  void OnMouseMove(platform::UINT flags, platform::POINT pt) override;
  void OnLButtonDown(platform::UINT flags, platform::POINT pt) override;
  void OnLButtonUp(platform::UINT flags, platform::POINT pt) override;
  void OnMouseLeave() override;
  platform::BOOL PreTranslateMessage(platform::MSG* msg) override;

 private:
  // Asks the game window to close this window (posted: the caller returns first).
  void RequestClose();
  void ApplyCloseButton(const popups::ChatCloseButton::Effect& effect);

  std::wstring m_strUrl;
  int m_nShowOnLoad;
  std::function<void()> m_serviceOffline;
  std::wstring m_strTitle = L"连接客服中...";
  popups::ChatCloseButton m_closeButton;
  platform::RECT m_rcClose = popups::ChatCloseButtonRect(popups::kVipmsgWidth, popups::kChatCloseImageWidth);
  // Title bar pictures, loaded at creation and dropped at destruction.
  std::unique_ptr<platform::Image> m_pIcon;
  std::unique_ptr<platform::Image> m_pCloseImage;
  std::unique_ptr<platform::Image> m_pTitleImage;
  std::optional<platform::Font> m_titleFont;
};
