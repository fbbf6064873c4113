#pragma once
// The activation pop-up: the operator's account activation page, centred in the game window. Its
// page reports a bound account with "AccountBindSuccess" and closes it with "CloseBindPage";
// a page that fails to load closes it too. Links that ask for a new window are dropped.
#include "web_popup.h"

class CJihuoWnd : public CWebPopup {
 public:
  CJihuoWnd(LauncherHost& host, platform::CWnd* parent);

  void CloseBindPage(std::wstring payload) override;
  void AccountBindSuccess(std::wstring payload) override;
  void NewWindow3(platform::IDispatch** ppDisp, platform::VARIANT_BOOL* cancel, platform::DWORD flags,
                  platform::BSTR urlContext, platform::BSTR url) override;

 protected:
  // Closed as its page's close command would.
  void PageFailed() override;
  platform::POINT Position(int gameWidth, int gameHeight) const override;
  std::wstring PageAddress() const override;
};
