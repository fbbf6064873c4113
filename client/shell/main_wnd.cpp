// The launcher window: creation, skin, drawing, buttons, dragging, tray icon and closing.
#include "main_wnd.h"

#include "platform/app.h"
#include "settings.h"
#include "site_links.h"

using namespace platform;

namespace {

CMainWnd* g_launcher = nullptr;

constexpr int kImageIds[7] = {149, 138, 152, 153, 133, 139, 131};
constexpr DWORD kLauncherStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

}  // namespace

CMainWnd* CMainWnd::Launcher() { return g_launcher; }

CMainWnd::CMainWnd(int startMode) {
  m_bAccessDlgCreated = startMode == 1 ? 0 : 1;
  CreateEx(0, L"VuzaZodu", kLauncherStyle, RECT{0, 0, 0, 0}, nullptr);
}

CMainWnd::~CMainWnd() = default;

void CMainWnd::LoadImages() {
  for (int i = 0; i < 7; ++i) m_images[i] = Image::FromResource(kImageIds[i]);
}

int CMainWnd::OnCreate() {
  if (CWnd::OnCreate() == -1) return -1;
  m_strProgramFolder = GetProgramFolder();
  SetIcon(IDI_MAIN, TRUE);
  SetIcon(IDI_MAIN, FALSE);
  LoadImages();
  if (!m_images[0]) return -1;  // the window's size and shape come from the background
  m_nWidth = m_images[0]->GetWidth();
  m_nHeight = m_images[0]->GetHeight();
  m_buttons = LauncherButtons{};
  m_rcAccessPage = RECT{255, 211, 805, 565};
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  SetWindowPos(nullptr, (cx - m_nWidth) / 2, (cy - m_nHeight) / 2, m_nWidth, m_nHeight, 0);
  g_launcher = this;
  SetWindowText(L"ZorvikDuskmere");
  RedrawLauncher();
  EnableDebugPrivilege();

  m_strSettingsPath = m_strProgramFolder.empty() ? std::wstring() : m_strProgramFolder + L"static.ini";
  LauncherSettings s = LoadSettings(m_strSettingsPath);
  m_nBossKey = s.bossKeyValue;
  m_strBossKeyName = s.bossKeyName;
  m_strUserId = s.userId;
  m_strSecondUserId = s.secondUserId;

  m_tray = NOTIFYICONDATA{};
  m_tray.hWnd = m_hWnd;
  m_tray.uID = kTrayIconId;
  m_tray.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  m_tray.uCallbackMessage = WM_TRAY_CALLBACK;
  m_tray.hIcon = IDI_MAIN;
  m_tray.szTip = L"ZorvikDuskmere";
  Shell_NotifyIcon(NIM_ADD, m_tray);

  RegisterBossKey();
  if (m_bAccessDlgCreated) CreateAccessDialog();
  SetTimer(kReportTimerId, 10000);
  return 0;
}

void CMainWnd::RedrawLauncher() {
  if (!m_hWnd || m_nWidth <= 0 || m_nHeight <= 0) return;
  Surface picture(m_nWidth, m_nHeight);
  {
    Graphics g(picture);
    if (m_images[0]) g.DrawImage(*m_images[0], RECT{0, 0, m_nWidth, m_nHeight}, 0, 0, m_nWidth, m_nHeight);
    for (int i = 0; i < kLauncherButtonCount; ++i) {
      const Image* img = m_images[i + 1].get();
      if (!img) continue;
      const RECT& r = m_buttons.rects[i];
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
  if (LauncherPressDrags(m_buttons, pt)) {
    ReleaseCapture();
    SendMessage(WM_SYSCOMMAND, 0xF012, 0);
  }
  CWnd::OnLButtonDown(flags, pt);
}

void CMainWnd::OnLButtonUp(UINT flags, POINT pt) {
  ReleaseOutcome r = LauncherRelease(m_buttons, pt);
  if (r.redraw) RedrawLauncher();
  auto open = [](const std::wstring& url) { ShellExecute(nullptr, L"open", url, L"", L"", SW_SHOW); };
  switch (r.action) {
    case LauncherAction::ConfirmClose:
      if (MessageBox(nullptr, L"确定要退出吗？", L"退出提示", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
        SendMessage(WM_CLOSE);
        return;
      }
      break;
    case LauncherAction::Minimize: SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
    case LauncherAction::OpenHome: open(HomePageUrl()); break;
    case LauncherAction::OpenRecharge: open(RechargePageUrl()); break;
    case LauncherAction::OpenService: open(ServicePageUrl()); break;
    case LauncherAction::OpenForum: open(ForumPageUrl()); break;
    case LauncherAction::None: break;
  }
  if (IsWindow(m_hWnd)) CWnd::OnLButtonUp(flags, pt);
}

LRESULT CMainWnd::OnTrayCallback(LPARAM mouseMessage) {
  if (mouseMessage == WM_LBUTTONDBLCLK) {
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
    SendMessage(WM_CLOSE);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CMainWnd::OnClose() {
  Shell_NotifyIcon(NIM_DELETE, m_tray);
  CloseAccessDialog();
  for (auto& img : m_images) img.reset();
  CWnd::OnClose();
}
