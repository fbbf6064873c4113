#pragma once
// Each web window's browser: control id, scroll bars, and whether its pages get the script bridge.
#include <memory>

#include "platform/com.h"
#include "resources/resource_ids.h"
#include "web_ctrl_interface.h"

struct WebCtrlConfig {
  platform::UINT controlId;
  int noScroll;       // the site's no-scroll flag
  bool hasExternal;   // the window gives its pages a CJSDispatch
};

inline constexpr WebCtrlConfig kJihuoWndBrowser{IDC_JIHUO_BROWSER, 1, true};
inline constexpr WebCtrlConfig kPayWndBrowser{IDC_PAY_BROWSER, 1, true};
inline constexpr WebCtrlConfig kVipmsgWndBrowser{IDC_VIPMSG_BROWSER, 1, true};
inline constexpr WebCtrlConfig kWebDlgBrowser{IDC_WEB_DLG_BROWSER, 0, true};
inline constexpr WebCtrlConfig kSlignGameBrowser{IDC_GAME_BROWSER, 1, false};

// A new site object for a window, as the window's constructor makes it: the external object (taken
// over; null for a window without bridge, and dropped when the configuration has none), the
// configuration's no-scroll flag, and the window's one reference.
CWebCtrlInterFace* CreateWebCtrlSite(const WebCtrlConfig& config, std::unique_ptr<platform::IDispatch> external);
