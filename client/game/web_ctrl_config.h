#pragma once
// Each web window's browser: control id, scroll bars, and whether its pages get the script bridge.
#include "platform/com.h"
#include "web_ctrl_interface.h"

struct WebCtrlConfig {
  platform::UINT controlId;
  int noScroll;       // the site's no-scroll flag
  bool hasExternal;   // the window gives its pages a CJSDispatch
};

inline constexpr WebCtrlConfig kJihuoWndBrowser{171, 1, true};
inline constexpr WebCtrlConfig kPayWndBrowser{172, 1, true};
inline constexpr WebCtrlConfig kVipmsgWndBrowser{173, 1, true};
inline constexpr WebCtrlConfig kWebDlgBrowser{174, 0, true};
inline constexpr WebCtrlConfig kSlignGameBrowser{175, 1, false};

// A new site object for a window, as the window's constructor makes it: the external object (taken
// over; null for a window without bridge, and ignored when the configuration has none), the
// configuration's no-scroll flag, and the window's one reference.
CWebCtrlInterFace* CreateWebCtrlSite(const WebCtrlConfig& config, platform::IDispatch* external);
