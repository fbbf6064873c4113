// The launcher window: creation, skin, drawing, buttons, dragging, tray icon and closing.
#include "main_wnd.h"

#include "launcher_position.h"
#include "platform/app.h"
#include "settings.h"
#include "site/site_links.h"

using namespace platform;

namespace {

// Set by a successful OnCreate; cleared only while it still points at this launcher.
CMainWnd* g_launcher = nullptr;

// Index order matches m_images: 0 is the background, and image i+1 is drawn for button i in
// RedrawLauncher.
constexpr int kImageIds[7] = {IDB_LAUNCHER_BACKGROUND, IDB_LAUNCHER_CLOSE,    IDB_LAUNCHER_MINIMIZE, IDB_LAUNCHER_HOME,
                               IDB_LAUNCHER_RECHARGE,   IDB_LAUNCHER_SERVICE, IDB_LAUNCHER_FORUM};
constexpr DWORD kLauncherStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

}  // namespace

CMainWnd* CMainWnd::Launcher() { return g_launcher; }

CMainWnd::CMainWnd(StartMode mode) {
  // Set before CreateEx: OnCreate runs inside it and reads this flag to skip the access dialog in
  // a hidden start.
  m_state.accessDlgCreated = mode != StartMode::Hidden;
  // The empty rectangle is replaced in OnCreate by the background's size; a reason OnCreate
  // already gave is kept.
  if (!CreateEx(0, L"VuzaZodu", kLauncherStyle, RECT{0, 0, 0, 0}, nullptr) && m_strCreationFailure.empty())
    m_strCreationFailure = "the window system refused the window";
}

// CloseGameWindow forgets the window before closing it, so calling it here after OnDestroy finds
// nothing left.
CMainWnd::~CMainWnd() {
  if (g_launcher == this) g_launcher = nullptr;
  CloseGameWindow();  // the game window must not outlive the launcher it refers to
}

void CMainWnd::OnDestroy() {
  if (g_launcher == this) g_launcher = nullptr;
  CloseGameWindow();
  CWnd::OnDestroy();
}

void CMainWnd::LoadImages() {
  // Failed loads stay null; drawing skips missing button images.
  for (int i = 0; i < 7; ++i) m_images[i] = Image::FromResource(kImageIds[i]);
}

int CMainWnd::OnCreate() {
  if (CWnd::OnCreate() == -1) return -1;
  m_state.programFolder = GetProgramFolder();
  SetIcon(IDI_MAIN, TRUE);
  SetIcon(IDI_MAIN, FALSE);
  LoadImages();
  if (!m_images[0]) {  // the window's size and shape come from the background
    m_strCreationFailure = "its background image (PNG resource " + std::to_string(IDB_LAUNCHER_BACKGROUND) + ") is missing";
    return -1;
  }
  m_nWidth = m_images[0]->GetWidth();
  m_nHeight = m_images[0]->GetHeight();
  m_buttons = LauncherButtons{};
  m_state.accessPage = RECT{255, 211, 805, 565};
  PlaceOnScreen();
  // Published only after the background check, so a failed creation never leaves a launcher
  // pointer behind.
  g_launcher = this;
  SetWindowText(L"ZorvikDuskmere");
  RedrawLauncher();
  EnableDebugPrivilege();

  // No program folder means no settings path: ReadSetting then returns empty strings and
  // LoadSettings writes nothing.
  m_state.settingsPath = m_state.programFolder.empty() ? std::wstring() : m_state.programFolder + L"static.ini";
  LauncherSettings s = LoadSettings(m_state.settingsPath);
  // Copied into the shared part so the other windows read them through LauncherHost.
  m_state.shared.bossKey = s.bossKeyValue;
  m_state.shared.bossKeyName = s.bossKeyName;
  m_state.shared.userId = s.userId;
  m_state.shared.secondUserId = s.secondUserId;

  m_tray = NOTIFYICONDATA{};
  m_tray.hWnd = m_hWnd;
  m_tray.uID = kTrayIconId;
  m_tray.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  // Tray mouse events arrive as this message with the mouse message in lParam; WindowProc hands
  // them to OnTrayCallback.
  m_tray.uCallbackMessage = WM_TRAY_CALLBACK;
  m_tray.hIcon = IDI_MAIN;
  m_tray.szTip = L"ZorvikDuskmere";
  Shell_NotifyIcon(NIM_ADD, m_tray);

  RegisterBossKey();
  if (m_state.accessDlgCreated) CreateAccessDialog();
  // Fires once: OnTimer kills it before sending the report, ten seconds after creation.
  SetTimer(kReportTimerId, 10000);
  return 0;
}

// Centred on the primary monitor's work area, wherever that monitor sits on the desktop.
void CMainWnd::PlaceOnScreen() {
  MONITORINFO monitor;
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetPrimaryMonitorInfo(&monitor) && !monitor.rcWork.IsEmpty()) work = monitor.rcWork;
  // Example: work area 0,0-1920,1040 and a 1000x700 background give a corner at 460,170.
  POINT at = CenteredOnWorkArea(work, SIZE{m_nWidth, m_nHeight});
  SetWindowPos(nullptr, at.x, at.y, m_nWidth, m_nHeight, 0);
}

void CMainWnd::RedrawLauncher() {
  if (!m_hWnd || m_nWidth <= 0 || m_nHeight <= 0) return;
  Surface picture(m_nWidth, m_nHeight);
  {
    // Graphics lives in its own scope so drawing is finished before the picture is passed on.
    Graphics g(picture);
    if (m_images[0]) g.DrawImage(*m_images[0], RECT{0, 0, m_nWidth, m_nHeight}, 0, 0, m_nWidth, m_nHeight);
    for (int i = 0; i < kLauncherButtonCount; ++i) {
      const Image* img = m_images[i + 1].get();
      if (!img) continue;
      const RECT& r = m_buttons.rects[i];
      // Each button image is a vertical strip of states: state 2 with a 30-pixel-high button reads
      // source rows 60 to 89.
      g.DrawImage(*img, r, 0, m_buttons.states[i] * r.Height(), r.Width(), r.Height());
    }
  }
  if (!(GetExStyle() & WS_EX_LAYERED)) ModifyStyleEx(0, WS_EX_LAYERED);
  RECT wr;
  GetWindowRect(&wr);
  UpdateLayeredWindow(m_hWnd, POINT{wr.left, wr.top}, SIZE{m_nWidth, m_nHeight}, picture);
}

void CMainWnd::OnMouseMove(UINT flags, POINT pt) {
  HoverOutcome h = LauncherHover(m_buttons, pt);
  if (h.redraw) RedrawLauncher();
  if (h.handCursor) SetCursor(LoadCursor(IDC_HAND));
  CWnd::OnMouseMove(flags, pt);
}

void CMainWnd::OnLButtonDown(UINT flags, POINT pt) {
  // A press outside the buttons starts a system move; the resulting OnMove places the access
  // dialog again.
  if (LauncherPressDrags(m_buttons, pt)) {
    ReleaseCapture();
    SendMessage(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
  }
  CWnd::OnLButtonDown(flags, pt);
}

void CMainWnd::OnLButtonUp(UINT flags, POINT pt) {
  ReleaseOutcome r = LauncherRelease(m_buttons, pt);
  if (r.redraw) RedrawLauncher();
  auto open = [](const std::wstring& url) { OpenWebAddress(nullptr, url); };
  // ConfirmExit may close the launcher in its message loop; afterwards only the watch tells
  // whether members may be touched.
  const WindowWatch self(*this);
  switch (r.action) {
    case LauncherAction::ConfirmClose:
      ConfirmExit();  // runs the question's message loop
      if (!self.Alive()) return;
      break;
    case LauncherAction::Minimize: SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
    case LauncherAction::OpenHome: open(site::HomePageUrl()); break;
    case LauncherAction::OpenRecharge: open(site::RechargePageUrl()); break;
    case LauncherAction::OpenService: open(site::ServicePageUrl()); break;
    case LauncherAction::OpenForum: open(site::ForumPageUrl()); break;
    case LauncherAction::None: break;
  }
  if (self.Alive()) CWnd::OnLButtonUp(flags, pt);
}

LRESULT CMainWnd::OnTrayCallback(LPARAM mouseMessage) {
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    // Showing a hidden launcher runs OnShowWindow, which creates the access dialog after a hidden
    // start.
    ShowWindow(IsIconic() ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow();
  } else if (mouseMessage == WM_RBUTTONDOWN) {
    CMenu menu;
    if (menu.LoadMenu(IDR_TRAY_MENU)) {
      if (CMenu* popup = menu.GetSubMenu(0)) {
        POINT pt;
        GetCursorPos(&pt);
        SetForegroundWindow();
        popup->TrackPopupMenu(0, pt.x, pt.y, this);
      }
      menu.DestroyMenu();
    }
  }
  return 0;
}

BOOL CMainWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == ID_TRAY_EXIT) {
    // Exit from the tray closes without the confirmation the close button asks for.
    SendMessage(WM_CLOSE);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CMainWnd::OnClose() {
  // The tray icon goes first, and the access dialog is closed before the default close.
  Shell_NotifyIcon(NIM_DELETE, m_tray);
  CloseAccessDialog();
  for (auto& img : m_images) img.reset();
  CWnd::OnClose();
}
