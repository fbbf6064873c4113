#pragma once
// The client's resource numbers: the one place that names them. PNG skin images are the files
// skin/<number>.png (the build embeds every one under its number), the icon is skin/icon148.png;
// menus and dialog templates are registered in client_resources.cpp.

// Icon: the launcher's big and small icon and the tray icon.
constexpr int IDI_MAIN = 148;

// Launcher skin (sprite strips hold their frames stacked vertically).
constexpr int IDB_LAUNCHER_BACKGROUND = 149;
constexpr int IDB_LAUNCHER_CLOSE = 138;
constexpr int IDB_LAUNCHER_MINIMIZE = 152;
constexpr int IDB_LAUNCHER_HOME = 153;
constexpr int IDB_LAUNCHER_RECHARGE = 133;
constexpr int IDB_LAUNCHER_SERVICE = 139;
constexpr int IDB_LAUNCHER_FORUM = 131;

// Tray menu: one pop-up whose only item is "退出".
constexpr int IDR_TRAY_MENU = 161;
constexpr unsigned ID_TRAY_EXIT = 32772;

// Dialog templates.
constexpr int IDD_WEB_DLG = 102;    // access page dialog
constexpr int IDD_BOSS_KEY = 129;   // boss-key dialog

// Browser control ids of the web windows.
constexpr unsigned IDC_JIHUO_BROWSER = 171;
constexpr unsigned IDC_PAY_BROWSER = 172;
constexpr unsigned IDC_VIPMSG_BROWSER = 173;
constexpr unsigned IDC_WEB_DLG_BROWSER = 174;
constexpr unsigned IDC_GAME_BROWSER = 175;

// Boss-key dialog skin and its hot-key control.
constexpr int IDB_BOSSKEY_CLOSE = 137;       // 11 x 33: three frames of 11 x 11
constexpr int IDB_BOSSKEY_OK = 156;          // 60 x 42: two frames of 60 x 21
constexpr int IDB_BOSSKEY_BACKGROUND = 132;  // 355 x 169
constexpr unsigned IDC_BOSSKEY_HOTKEY = 170;

// Chat window title bar.
constexpr int IDB_VIPMSG_ICON = 144;   // 39 x 47
constexpr int IDB_VIPMSG_TITLE = 145;  // 818 x 47, stretched over the 30-pixel bar
constexpr int IDB_VIPMSG_CLOSE = 146;  // 40 x 60: three frames of 40 x 20
