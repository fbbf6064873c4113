#pragma once
// The pay pop-up: the pay page the access page chose, near the game window's top right corner.
// Its page closes it with "closedBox", and a page that fails to load closes it too; links that
// ask for a new window go to the default browser.
#include "web_popup.h"

class CPayWnd : public CWebPopup {
 public:
  CPayWnd(LauncherHost& host, platform::CWnd* parent);

  void closedBox() override;
  void NewWindow3(platform::IDispatch** ppDisp, platform::VARIANT_BOOL* cancel, platform::DWORD flags,
                  platform::BSTR urlContext, platform::BSTR url) override;

 protected:
  // Closed as its page's close command would.
  void PageFailed() override;
  platform::POINT Position(int gameWidth, int gameHeight) const override;
  std::wstring PageAddress() const override;
};
