// The launcher driven through the headless desktop: creation, hover, clicks, drag, tray, boss key
// and closing, with pixels read back from what the window presented.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "common/testing/log_site_for_tests.h"
#include "platform/app.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "shell/main_wnd.h"
#include "site/site_links.h"

using namespace platform;
using platform::headless::HeadlessBackend;

namespace {

// The launcher reads static.ini beside the program; each test writes the one it needs.
void WriteSettings(const std::string& text) {
  // The path is the program folder joined directly with the file name; binary and trunc make each
  // test's text replace any earlier file byte for byte.
  std::string path = WideToUtf8(GetProgramFolder()) + "static.ini";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class Launcher : public ::testing::Test {
 protected:
  // Settings are written and a fresh desktop installed before the launcher is built, since its
  // constructor reads them; mode 1 starts hidden, any other mode normal, only mode 0 is shown, and
  // the pump presents the first picture before any check.
  void Start(int mode, const std::string& settings = "[dkmr]\nstart=1\nhotkey=121\nhotName=F10\n") {
    WriteSettings(settings);
    desk_ = &headless::Install();
    wnd_ = new CMainWnd(mode == 1 ? StartMode::Hidden : StartMode::Normal);
    ASSERT_TRUE(IsWindow(wnd_->m_hWnd));
    h_ = wnd_->m_hWnd;
    if (mode == 0) wnd_->ShowWindow(SW_SHOW);
    desk_->Pump();
  }
  // Destroys the window only if it still exists, since some tests close it themselves; looping
  // tests call this directly and then null wnd_, so the fixture's own teardown deletes nothing
  // twice.
  void TearDown() override {
    if (wnd_ && IsWindow(h_)) wnd_->DestroyWindow();
    delete wnd_;
    std::filesystem::remove(WideToUtf8(GetProgramFolder()) + "static.ini");
  }
  // The count of pictures the window has presented; tests compare it before and after input to
  // count redraws.
  int Presents() const { return desk_->View(h_)->presents; }
  // The picture shows the frame `frame` of a sprite whose rectangle is `r` when a pixel in the
  // middle of the rectangle equals that frame's pixel blended over the background.
  ARGB Shown(const RECT& r) const { return desk_->PixelAt(h_, r.left + r.Width() / 2, r.top + r.Height() / 2); }
  // Frames are stacked vertically in the sprite, each as tall as the button: for a 40-pixel-high
  // button frame 1 is sampled at row 60, while the background is sampled at the button's centre in
  // window coordinates.
  ARGB Frame(int image, const RECT& r, int frame) const {
    return ComposeOver(wnd_->m_images[0]->Pixel(r.left + r.Width() / 2, r.top + r.Height() / 2),
                       wnd_->m_images[image]->Pixel(r.Width() / 2, frame * r.Height() + r.Height() / 2));
  }
  // Source-over for premultiplied colour: each channel, alpha included, is s plus d scaled by the
  // source's remaining transparency, rounded and capped at 255; for sa = 128, s = 100, d = 200 the
  // channel is 100 + (25400 + 127) / 255 = 200.
  static ARGB ComposeOver(ARGB dst, ARGB src) {
    unsigned sa = src >> 24;
    ARGB out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      unsigned s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
      unsigned v = s + (d * (255 - sa) + 127) / 255;
      out |= std::min(v, 255u) << shift;
    }
    return out;
  }
  HeadlessBackend* desk_ = nullptr;
  CMainWnd* wnd_ = nullptr;
  HWND h_ = nullptr;
};

// Points in window coordinates: kBare lies on no button and kOutside near the top-left corner.
constexpr POINT kHome{140, 135}, kForum{280, 135}, kRecharge{920, 135}, kService{780, 135};
constexpr POINT kClose{1020, 100}, kMin{984, 100}, kBare{600, 60}, kOutside{2, 2};

}  // namespace

TEST_F(Launcher, IsCreatedCentredLayeredWithTitleIconAndTray) {
  Start(0);
  RECT r;
  wnd_->GetWindowRect(&r);
  // Centred on the work area {0, 0, 1920, 1040} of the default desktop.
  EXPECT_EQ(r, (RECT{430, 189, 430 + 1060, 189 + 662}));
  EXPECT_EQ(wnd_->GetWindowText(), L"ZorvikDuskmere");
  EXPECT_TRUE(wnd_->GetExStyle() & WS_EX_LAYERED);
  EXPECT_TRUE(desk_->View(h_)->layered);
  EXPECT_TRUE(desk_->View(h_)->visible);
  EXPECT_EQ(desk_->View(h_)->icon, 148);
  ASSERT_EQ(desk_->trayIcons.count(148), 1u);
  const NOTIFYICONDATA& t = desk_->trayIcons[148];
  EXPECT_EQ(t.uFlags, 7u);
  EXPECT_EQ(t.uCallbackMessage, 1124u);
  EXPECT_EQ(t.szTip, L"ZorvikDuskmere");
  EXPECT_EQ(t.hIcon, 148);
  EXPECT_EQ(t.cbSize, 956u);
  // The shape comes from the background's alpha: a corner is outside, the access area inside.
  EXPECT_EQ(desk_->PixelAt(h_, 0, 0) >> 24, 0u);
  EXPECT_EQ(desk_->PixelAt(h_, 530, 388) >> 24, 255u);
  EXPECT_EQ(Shown(wnd_->m_buttons.rects[kBtnHome]), Frame(3, wnd_->m_buttons.rects[kBtnHome], 0));
}

TEST_F(Launcher, FastMoveFromHomeOntoForumRedrawsOnceWithBothFrames) {
  Start(0);
  desk_->MouseMove(h_, kHome);
  ASSERT_EQ(Shown(wnd_->m_buttons.rects[kBtnHome]), Frame(3, wnd_->m_buttons.rects[kBtnHome], 1));
  int before = Presents();
  desk_->MouseMove(h_, kForum);
  // A single present carries both changes, Home back to frame 0 and Forum on frame 1; the last
  // check makes sure the two Forum frames differ, so the test cannot pass by chance.
  EXPECT_EQ(Presents(), before + 1);
  EXPECT_EQ(Shown(wnd_->m_buttons.rects[kBtnHome]), Frame(3, wnd_->m_buttons.rects[kBtnHome], 0));
  EXPECT_EQ(Shown(wnd_->m_buttons.rects[kBtnForum]), Frame(6, wnd_->m_buttons.rects[kBtnForum], 1));
  EXPECT_NE(Frame(6, wnd_->m_buttons.rects[kBtnForum], 0), Frame(6, wnd_->m_buttons.rects[kBtnForum], 1));
}

TEST_F(Launcher, CloseButtonHoverRedrawsOnceAndSetsTheHandOnEveryMove) {
  Start(0);
  desk_->cursorHistory.clear();
  int before = Presents();
  desk_->MouseMove(h_, kClose);
  desk_->MouseMove(h_, POINT{kClose.x + 3, kClose.y + 3});
  EXPECT_EQ(Presents(), before + 1);
  // Two moves within the close button give one redraw for the state change, but the hand cursor is
  // set on each move.
  EXPECT_EQ(std::count(desk_->cursorHistory.begin(), desk_->cursorHistory.end(), IDC_HAND), 2);
  EXPECT_EQ(desk_->cursor, IDC_HAND);
  // A link keeps the class cursor.
  desk_->MouseMove(h_, kService);
  EXPECT_EQ(desk_->cursor, IDC_ARROW);
}

TEST_F(Launcher, BareAreaRedrawsOnEveryMove) {
  Start(0);
  int before = Presents();
  desk_->MouseMove(h_, kBare);
  desk_->MouseMove(h_, POINT{kBare.x + 1, kBare.y});
  desk_->MouseMove(h_, POINT{kBare.x + 2, kBare.y});
  // On the bare area each move presents again: three moves, three presents.
  EXPECT_EQ(Presents(), before + 3);
}

TEST_F(Launcher, LinksOpenTheirPagesOnlyAfterHover) {
  Start(0);
  // A press and release on Home with no hover before open nothing, while each Click below opens
  // its page.
  desk_->LButtonDown(h_, kHome);
  desk_->LButtonUp(h_, kHome);  // shown, never hovered
  EXPECT_TRUE(desk_->openedUrls.empty());
  struct Case { POINT at; std::wstring url; } cases[] = {
      {kHome, site::HomePageUrl()}, {kRecharge, site::RechargePageUrl()}, {kService, site::ServicePageUrl()}, {kForum, site::ForumPageUrl()}};
  for (const auto& c : cases) {
    desk_->Click(h_, c.at);
    ASSERT_FALSE(desk_->openedUrls.empty());
    EXPECT_EQ(desk_->openedUrls.back(), c.url);
  }
  EXPECT_EQ(desk_->openedUrls.size(), 4u);
  EXPECT_NE(site::RechargePageUrl().find(L"?g=dkmr"), std::wstring::npos);
  EXPECT_NE(site::ServicePageUrl().find(L"/kefu/"), std::wstring::npos);
  // After acting, the link is back to normal: a second release without a move does nothing.
  desk_->LButtonUp(h_, kForum);
  EXPECT_EQ(desk_->openedUrls.size(), 4u);
}

TEST_F(Launcher, PressOutsideButtonsDragsAndTheReleaseActsOnNothing) {
  Start(0);
  // A press on the bare area starts one system move drag; a press on a button adds none, and the
  // moved window ends at (100, 50) with nothing opened or asked.
  desk_->LButtonDown(h_, kBare);
  EXPECT_EQ(desk_->moveDrags, 1);
  desk_->LButtonDown(h_, kHome);  // a press on a button never drags
  EXPECT_EQ(desk_->moveDrags, 1);
  desk_->UserMove(h_, POINT{100, 50});
  desk_->LButtonUp(h_, kBare);
  EXPECT_TRUE(desk_->openedUrls.empty());
  EXPECT_TRUE(desk_->messageBoxes.empty());
  RECT r;
  wnd_->GetWindowRect(&r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
}

TEST_F(Launcher, CloseAsksEvenWithoutHoverAndCancelKeepsRunningInTheNormalFrame) {
  Start(0);
  // The desktop answers the exit question with Cancel; the release alone, with no hover, already
  // asks, and afterwards the close button is back to state 0 and frame 0 with the tray icon kept.
  desk_->answers = {IDCANCEL};
  desk_->LButtonUp(h_, kClose);
  ASSERT_EQ(desk_->messageBoxes.size(), 1u);
  const auto& mb = desk_->messageBoxes[0];
  EXPECT_EQ(mb.text, L"确定要退出吗？");
  EXPECT_EQ(mb.caption, L"退出提示");
  EXPECT_EQ(mb.type, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(mb.owner, nullptr);
  EXPECT_TRUE(IsWindow(h_));
  EXPECT_EQ(wnd_->m_buttons.states[kBtnClose], 0);
  EXPECT_EQ(Shown(wnd_->m_buttons.rects[kBtnClose]), Frame(1, wnd_->m_buttons.rects[kBtnClose], 0));
  EXPECT_EQ(desk_->trayIcons.count(148), 1u);
}

TEST_F(Launcher, CloseWithOkEndsTheProgramAndTheTrayIconGoesAtOnce) {
  Start(0);
  desk_->answers = {IDOK};
  desk_->MouseMove(h_, kClose);
  desk_->LButtonUp(h_, kClose);
  EXPECT_FALSE(IsWindow(h_));
  EXPECT_TRUE(desk_->trayIcons.empty());
  ASSERT_FALSE(desk_->trayCalls.empty());
  EXPECT_EQ(desk_->trayCalls.back().first, NIM_DELETE);
}

TEST_F(Launcher, MinimiseActsFromHoverAndTrayDoubleClickRestores) {
  Start(0);
  // A release without hover leaves the window as it is; only a Click minimises it.
  desk_->LButtonUp(h_, kMin);
  EXPECT_FALSE(wnd_->IsIconic());
  desk_->Click(h_, kMin);
  EXPECT_TRUE(wnd_->IsIconic());
  // A double click on the tray icon restores the window and brings it to the foreground.
  EXPECT_TRUE(desk_->TrayMouse(148, WM_LBUTTONDBLCLK));
  EXPECT_FALSE(wnd_->IsIconic());
  EXPECT_TRUE(wnd_->IsWindowVisible());
  EXPECT_EQ(desk_->foreground, h_);
  // Hidden (as by the boss key): a double click shows it.
  wnd_->ShowWindow(SW_HIDE);
  desk_->TrayMouse(148, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(wnd_->IsWindowVisible());
  // Other mouse messages do nothing.
  wnd_->ShowWindow(SW_HIDE);
  desk_->TrayMouse(148, WM_LBUTTONDOWN);
  EXPECT_FALSE(wnd_->IsWindowVisible());
}

TEST_F(Launcher, TrayMenuExitEndsWithoutAsking) {
  Start(0);
  // The menu opens at the cursor position with a single exit item, whose choice closes the window
  // without a question.
  desk_->cursorPos = POINT{1800, 1060};
  ASSERT_TRUE(desk_->TrayMouse(148, WM_RBUTTONDOWN));
  ASSERT_TRUE(desk_->lastMenu.has_value());
  EXPECT_EQ(desk_->lastMenu->at, (POINT{1800, 1060}));
  ASSERT_EQ(desk_->lastMenu->menu.items.size(), 1u);
  EXPECT_EQ(desk_->lastMenu->menu.items[0].text, L"退出");
  EXPECT_EQ(desk_->lastMenu->menu.items[0].id, 32772u);
  EXPECT_TRUE(desk_->ChooseMenuItem(32772));
  EXPECT_TRUE(desk_->messageBoxes.empty());
  EXPECT_FALSE(IsWindow(h_));
  EXPECT_TRUE(desk_->trayIcons.empty());
}

TEST_F(Launcher, HiddenStartShowsOnlyTheTrayIconAndTheBossKeyBringsItUp) {
  Start(1);
  EXPECT_FALSE(desk_->View(h_)->visible);
  EXPECT_EQ(desk_->trayIcons.count(148), 1u);
  // The boss key toggles: the first press shows and foregrounds the hidden launcher, the second
  // hides it again.
  ASSERT_TRUE(desk_->PressHotKey(0, VK_F10));
  EXPECT_TRUE(wnd_->IsWindowVisible());
  EXPECT_EQ(desk_->foreground, h_);
  desk_->PressHotKey(0, VK_F10);
  EXPECT_FALSE(wnd_->IsWindowVisible());
}

TEST_F(Launcher, BossKeyFromSettingsIsRegisteredWithConvertedFlags) {
  // The hotkey value carries the key in its low 16 bits and the modifiers above: (2 << 16) | 121 =
  // 131193 registers MOD_CONTROL with key 121, while -1, an empty value and a word register
  // nothing and show no box.
  struct Case { std::string hotkey; bool registered; UINT mods; UINT vk; } cases[] = {
      {"121", true, 0, 121},
      {std::to_string((2 << 16) | 121), true, MOD_CONTROL, 121},
      {"-1", false, 0, 0},
      {"", false, 0, 0},
      {"word", false, 0, 0},  // 0: a combination the desktop refuses, silently
  };
  for (const auto& c : cases) {
    Start(0, "[dkmr]\nstart=1\nhotkey=" + c.hotkey + "\n");
    EXPECT_EQ(desk_->hotKeys.size(), c.registered ? 1u : 0u) << c.hotkey;
    if (c.registered) {
      auto it = desk_->hotKeys.find({c.mods, c.vk});
      ASSERT_NE(it, desk_->hotKeys.end()) << c.hotkey;
      EXPECT_EQ(it->second.second, 1224);
    }
    EXPECT_TRUE(desk_->messageBoxes.empty());
    // Each case gets a fresh desktop and launcher; wnd_ is cleared so the next Start and the final
    // teardown see no old window.
    TearDown();
    wnd_ = nullptr;
  }
}

TEST_F(Launcher, ATakenBossKeyLeavesTheLauncherRunningWithoutOne) {
  WriteSettings("[dkmr]\nstart=1\n");
  desk_ = &headless::Install();
  // The desktop refuses F10 with no modifier; the launcher still comes up, with no hotkey and
  // without telling the user.
  desk_->takenHotKeys.insert({0, VK_F10});
  wnd_ = new CMainWnd(StartMode::Normal);
  h_ = wnd_->m_hWnd;
  EXPECT_TRUE(IsWindow(h_));
  EXPECT_TRUE(desk_->hotKeys.empty());
  EXPECT_TRUE(desk_->messageBoxes.empty());
}

TEST_F(Launcher, FirstStartSettingsReachTheLauncherState) {
  Start(0, "[dkmr]\nstart=0\nhotkey=121\nhotName=F10\nfilename=abc_123.exe\n");
  // The file name abc_123.exe is split at the underscore into the two user ids with the extension
  // dropped, and the static Launcher() points at this window.
  EXPECT_EQ(wnd_->State().shared.userId, L"abc");
  EXPECT_EQ(wnd_->State().shared.secondUserId, L"123");
  EXPECT_EQ(wnd_->State().shared.bossKeyName, L"F10");
  EXPECT_EQ(wnd_->State().shared.bossKey, 121);
  EXPECT_EQ(CMainWnd::Launcher(), wnd_);
}

TEST_F(Launcher, ThePointerToTheLauncherGoesWithIt) {
  Start(0);
  ASSERT_EQ(CMainWnd::Launcher(), wnd_);
  wnd_->SendMessage(WM_CLOSE);
  EXPECT_FALSE(IsWindow(h_));
  EXPECT_EQ(CMainWnd::Launcher(), nullptr) << "no window may reach a launcher that is gone";
}

// The launcher sits in the middle of the primary monitor's free area, wherever that monitor lies
// on the desktop.
TEST_F(Launcher, IsCentredOnThePrimaryMonitorsWorkArea) {
  // Each expected corner is the work area's left plus half its spare width and its top plus half
  // its spare height: the left panel gives 64 + (1856 - 1060) / 2 = 462 and (1080 - 662) / 2 =
  // 209; a work area smaller than the launcher keeps the corner at its top-left.
  struct Case {
    const char* layout;
    RECT monitor;
    RECT work;
    POINT expected;
  } cases[] = {
      {"single monitor, panel below", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {430, 189}},
      {"panel on the left", {0, 0, 1920, 1080}, {64, 0, 1920, 1080}, {462, 209}},
      {"primary right of another", {1920, 0, 3840, 1080}, {1920, 0, 3840, 1050}, {2350, 194}},
      {"primary left of and above another", {-1600, -900, 0, 0}, {-1600, -900, 0, 0}, {-1330, -781}},
      {"monitor smaller than the launcher", {0, 0, 1024, 600}, {0, 30, 1024, 600}, {0, 30}},
  };
  for (const Case& c : cases) {
    WriteSettings("[dkmr]\nstart=1\nhotkey=-1\n");
    desk_ = &headless::Install();
    desk_->SetPrimaryMonitor(c.monitor, c.work);
    wnd_ = new CMainWnd(StartMode::Normal);
    h_ = wnd_->m_hWnd;
    ASSERT_TRUE(IsWindow(h_)) << c.layout;
    RECT r;
    wnd_->GetWindowRect(&r);
    EXPECT_EQ((POINT{r.left, r.top}), c.expected) << c.layout;
    EXPECT_EQ(r.Width(), 1060) << c.layout;
    TearDown();
    wnd_ = nullptr;
  }
}

TEST_F(Launcher, OpenGameHidesAndLeaveGameShowsTheLauncher) {
  Start(0);
  // The first message hides the launcher, repeating it keeps it hidden, and the second message
  // shows it and brings it forward.
  wnd_->SendMessage(1125);
  EXPECT_FALSE(wnd_->IsWindowVisible());
  wnd_->SendMessage(1125);
  EXPECT_FALSE(wnd_->IsWindowVisible());
  wnd_->SendMessage(1126);
  EXPECT_TRUE(wnd_->IsWindowVisible());
  EXPECT_EQ(desk_->foreground, h_);
  wnd_->SendMessage(1225);  // no game window: nothing happens
  EXPECT_TRUE(IsWindow(h_));
}

// A log endpoint on loopback that keeps the records it receives, answering after `delayMs`.
class LogServer {
 public:
  // The handler sleeps before taking the lock, so a slow answer never holds it while Records is
  // read; it stores the `log` query parameter of each request.
  explicit LogServer(int delayMs = 0) {
    server_.Get("/receive/dudodavuda", [this, delayMs](const httplib::Request& req, httplib::Response& res) {
      if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      std::lock_guard lock(mutex_);
      records_.push_back(req.get_param_value("log"));
      res.set_content("ok", "text/plain");
    });
    // bind_to_any_port picks a free loopback port; the constructor waits until the server runs so
    // the launcher's first record is not refused, then points the usage log at it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    SetUsageLogHostForTests(platform::Utf8ToWide("http://127.0.0.1:" + std::to_string(port_)));
  }
  ~LogServer() {
    // stop comes before join because listen_after_bind blocks until the server stops.
    server_.stop();
    thread_.join();
    SetUsageLogHostForTests(L"");
  }
  std::vector<std::string> Records() {
    std::lock_guard lock(mutex_);
    return records_;
  }
  // The records once `count` have arrived, or after 5 s.
  std::vector<std::string> WaitForRecords(std::size_t count) {
    for (int i = 0; i < 500 && Records().size() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Records();
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> records_;
};

TEST_F(Launcher, ReportTimerSendsEventFourOnceAfterTenSeconds) {
  LogServer log;
  Start(0, "[dkmr]\nstart=1\nuid=zcabc\nfilename=123\n");
  // Nothing at 9999 ms; at 10000 ms one record goes out, and a further minute plus 100 ms of real
  // time adds none, so the timer fires once.
  desk_->AdvanceTime(9999);
  EXPECT_TRUE(log.Records().empty());
  desk_->AdvanceTime(1);
  desk_->AdvanceTime(60000);
  auto records = log.WaitForRecords(1);
  ASSERT_EQ(records.size(), 1u);
  // rfind with position 0 checks only that the record starts with this prefix; the uid zcabc
  // appears in it as abc.
  EXPECT_EQ(records[0].rfind("dkmr|abc|4|159372|||||", 0), 0u) << records[0];
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(log.Records().size(), 1u);
}

TEST_F(Launcher, ReportGoesOutWithoutHoldingTheWindows) {
  LogServer log(1000);  // a log host that takes a second to answer
  Start(0, "[dkmr]\nstart=1\nuid=abc\nfilename=123\n");
  const auto start = std::chrono::steady_clock::now();
  desk_->AdvanceTime(10000);
  // The log host answers after a second, yet advancing the clock returns within 500 ms, so the
  // send does not happen on the thread that pumps the window.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(log.WaitForRecords(1).size(), 1u);
}

TEST_F(Launcher, ReportTimerWithoutUserIdSendsNothing) {
  LogServer log;
  Start(1, "[dkmr]\nstart=1\nuid=\n");  // a hidden start has the timer too
  desk_->AdvanceTime(20000);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(log.Records().empty());
}
