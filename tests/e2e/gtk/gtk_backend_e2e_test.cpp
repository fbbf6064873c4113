// The GTK backend on a real X desktop (run through tests/e2e/rig/with-desktop.sh with openbox,
// xcompmgr and trayer): shaped layered windows and click-through, double clicks, window-manager
// drags, global hot keys, message boxes, timers, wake-ups from worker threads, tray icon, menus.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtk/gtkx.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/desktop_backend.h"
#include "gtk/gtk_host.h"
#include "platform/app.h"
#include "platform/backend.h"
#include "platform/draw.h"
#include "platform/gtk_backend.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Callback message the tray test puts in uCallbackMessage; Recorded lists it, so the icon's mouse
// notifications land in g_seen with the icon's id in wParam and the mouse message in lParam.
constexpr UINT kTrayMessage = 1124;
// Posted from a worker thread to show that PostMessage from another thread wakes the GLib loop and
// is delivered on it.
constexpr UINT kWorkerMessage = WM_USER + 77;

// One message as Probe::WindowProc got it, appended to g_seen in order of arrival; tests clear
// g_seen before acting and then filter it with SeenBy.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Seen> g_seen;

// Only input, hot key, timer, command, tray and worker messages are kept, so painting and sizing
// traffic never disturbs the exact counts and sequences the tests compare.
bool Recorded(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN:
    case WM_HOTKEY: case WM_TIMER: case WM_COMMAND: case kTrayMessage: case kWorkerMessage:
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
      return true;
    default:
      return false;
  }
}

// Test window: records the messages Recorded picks and then hands every message to CWnd, paints
// itself a solid colour when fill_ is non-zero so screenshots can find it, and with dragOnPress
// turns a left press into a window-manager move.
class Probe : public CWnd {
 public:
  explicit Probe(ARGB fill = 0, bool dragOnPress = false) : fill_(fill), drag_(dragOnPress) {}
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (Recorded(msg)) g_seen.push_back({m_hWnd, msg, wParam, lParam});
    // The press is recorded first; afterwards the system move takes the pointer, so the drag test
    // sees no WM_LBUTTONUP, and CWnd never gets the press.
    if (msg == WM_LBUTTONDOWN && drag_) {
      SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);  // as a skinned window drags itself
      return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
  void OnPaint() override {
    if (!fill_) return CWnd::OnPaint();  // layered windows show what UpdateLayeredWindow gave
    CPaintDC dc(this);
    Graphics(dc.surface()).Clear(fill_);
  }

 private:
  ARGB fill_;
  bool drag_;
};

// ---- driving the loop and the desktop ----

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 4000) {
  // g_get_monotonic_time counts microseconds, so the default 4000 ms becomes a deadline 4,000,000
  // µs ahead.
  const gint64 end = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
  while (g_get_monotonic_time() < end) {
    // Dispatches every ready source without blocking before testing done, so the predicate sees
    // the effect of all events that had arrived by then.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (done()) return true;
    // A 3 ms nap between rounds keeps waits on xdotool or the compositor from spinning the CPU.
    g_usleep(3000);
  }
  // One more test after the deadline, so a condition met during the last nap still counts.
  return done();
}

// The predicate never holds, so this dispatches events for the whole time given.
void PumpFor(int ms) { PumpUntil([] { return false; }, ms); }

// Exit state of a spawned shell, written by OnChildExit from the GLib child watch; status stays -1
// until then.
struct Child {
  bool done = false;
  int status = -1;
};

// Runs from the main context when the child exits; the pid must be closed here because Spawn asks
// GLib not to reap the child.
void OnChildExit(GPid pid, gint status, gpointer data) {
  auto* c = static_cast<Child*>(data);
  c->done = true;
  c->status = status;
  g_spawn_close_pid(pid);
}

// Starts a shell command without blocking the loop (xdotool must run while we dispatch).
Child* Spawn(const std::string& command, GPid* pidOut = nullptr) {
  auto* c = new Child;  // freed by Wait; leaked deliberately if the child never ends
  gchar* argv[] = {const_cast<gchar*>("/bin/sh"), const_cast<gchar*>("-c"),
                   const_cast<gchar*>(command.c_str()), nullptr};
  GPid pid;
  // When the shell cannot start, the record is marked done at once so Wait does not pump for an
  // exit that never comes.
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid,
                     nullptr)) {
    c->done = true;
    return c;
  }
  if (pidOut) *pidOut = pid;
  // The watch only fires while the default context is iterated, so completion is seen through
  // PumpUntil in Wait.
  g_child_watch_add(pid, OnChildExit, c);
  return c;
}

// On timeout c is not deleted: the child watch still holds it and may write it later. Otherwise
// the result is true only for a clean exit with status 0.
bool Wait(Child* c, int timeoutMs = 10000) {
  if (!PumpUntil([c] { return c->done; }, timeoutMs)) return false;
  const bool ok = g_spawn_check_wait_status(c->status, nullptr);
  delete c;
  return ok;
}

bool RunCommand(const std::string& command) { return Wait(Spawn(command)); }

// False when h has no GTK top-level; tests wait on this before clicking or screenshotting, since
// input and pictures need the window on screen.
bool Mapped(HWND h) {
  GtkWindow* top = gtk::ToplevelOf(h);
  return top && gtk_widget_get_mapped(GTK_WIDGET(top));
}

// msg 0 selects every recorded message of h.
std::vector<Seen> SeenBy(HWND h, UINT msg = 0) {
  std::vector<Seen> out;
  for (const Seen& s : g_seen) {
    if (s.hwnd == h && (!msg || s.msg == msg)) out.push_back(s);
  }
  return out;
}

// Every recorded message as handle, hex message number, wParam and lParam, appended to failing
// assertions.
std::string Dump() {
  std::string out = "seen:";
  for (const Seen& s : g_seen) {
    char line[96];
    snprintf(line, sizeof line, " [%p 0x%x %lx %lx]", static_cast<void*>(s.hwnd), s.msg,
             static_cast<unsigned long>(s.wParam), static_cast<unsigned long>(s.lParam));
    out += line;
  }
  return out;
}

// Created without WS_VISIBLE: callers show it and then wait for Mapped.
std::unique_ptr<Probe> MakeWindow(const RECT& r, ARGB fill, bool drag = false,
                                  const wchar_t* title = L"probe") {
  auto w = std::make_unique<Probe>(fill, drag);
  EXPECT_TRUE(w->CreateEx(0, title, WS_POPUP, r, nullptr));
  return w;
}

// Grabs the whole root window with ImageMagick's import into path and decodes the PNG; null when
// the command fails.
std::unique_ptr<Image> Screenshot(const std::string& path) {
  if (!RunCommand("import -window root '" + path + "'")) return nullptr;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return Image::FromPng(bytes);
}

std::string TempPath(const char* name) {
  // Made once per process on first use, falling back to /tmp if GLib cannot create the directory;
  // main removes the files afterwards.
  static std::string dir = [] {
    char* d = g_dir_make_tmp("gtk-e2e-XXXXXX", nullptr);
    std::string s = d ? d : "/tmp";
    g_free(d);
    return s;
  }();
  return dir + "/" + name;
}

// SetUp clears the record and pumps 450 ms so a previous test's last click cannot pair with this
// test's first click into a double click.
class GtkDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    PumpFor(450);  // past the double-click time of the previous test's clicks
  }
};

// ---- shaped layered windows ----

TEST_F(GtkDesktop, LayeredWindowTakesClicksOnlyWhereAlphaIsAboveZero) {
  // A catcher below, and over it a layered window: left half opaque red, then a band of alpha
  // 0x20 (below the 50 % that GDK's own region helper keeps), then fully transparent.
  auto catcher = MakeWindow({250, 150, 650, 450}, 0xFF00FF00);
  catcher->ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Mapped(catcher->m_hWnd); }));
  PumpFor(200);

  Probe layered;
  // Layered and with no fill: its picture comes only from UpdateLayeredWindow, and Probe::OnPaint
  // leaves it alone.
  ASSERT_TRUE(layered.CreateEx(WS_EX_LAYERED, L"layered", WS_POPUP, {300, 200, 500, 300}, nullptr));
  Surface picture(200, 100);
  for (int y = 0; y < 100; ++y) {
    // Rows are addressed through Stride in case they are longer than 200 pixels; columns 0–99 are
    // opaque red, 100–149 have alpha 0x20, 150–199 are fully transparent.
    auto* row = reinterpret_cast<std::uint32_t*>(picture.MutableData() + y * picture.Stride());
    for (int x = 0; x < 200; ++x) row[x] = x < 100 ? 0xFFFF0000u : x < 150 ? 0x20200000u : 0u;
  }
  picture.MarkDirty();
  ASSERT_TRUE(UpdateLayeredWindow(layered.m_hWnd, {300, 200}, {200, 100}, picture));
  layered.ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Mapped(layered.m_hWnd); }));
  // With a compositing manager (before any click: openbox raises the window clicked on) the
  // transparent part shows what lies below. The compositor draws when it gets to it: on a busy
  // machine that takes a while, so look again until the picture settles.
  auto shot = Screenshot(TempPath("layered.png"));
  // Up to 30 retries about 100 ms apart until (350,250) shows the red half and (480,250) shows the
  // green catcher through the transparent band; a failed screenshot ends the loop and the ASSERT
  // below reports it.
  for (int tries = 0; tries < 30 && shot &&
                      ((shot->Pixel(350, 250) & 0xFFFFFF) != 0xFF0000u || (shot->Pixel(480, 250) & 0xFFFFFF) != 0x00FF00u);
       ++tries) {
    PumpFor(100);
    shot = Screenshot(TempPath("layered.png"));
  }
  ASSERT_TRUE(shot);
  // The mask drops the alpha byte of the screenshot pixel.
  EXPECT_EQ(shot->Pixel(350, 250) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shot->Pixel(480, 250) & 0xFFFFFF, 0x00FF00u);

  struct Case {
    const char* what;
    int x, y;
    bool hitsLayered;
    int clientX, clientY;
  };
  // Client points are screen points minus the origin of the window hit: layered at (300,200) turns
  // (350,250) into (50,50) and (420,260) into (120,60); the catcher at (250,150) turns (480,250)
  // into (230,100) and (600,400) into (350,250).
  const Case cases[] = {
      {"opaque pixel", 350, 250, true, 50, 50},
      {"alpha 0x20 pixel", 420, 260, true, 120, 60},
      {"transparent pixel", 480, 250, false, 230, 100},
      {"outside the window", 600, 400, false, 350, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_seen.clear();
    ASSERT_TRUE(RunCommand("xdotool mousemove " + std::to_string(c.x) + " " + std::to_string(c.y) +
                    " click 1"));
    HWND target = c.hitsLayered ? layered.m_hWnd : catcher->m_hWnd;
    ASSERT_TRUE(PumpUntil([&] { return !SeenBy(target, WM_LBUTTONUP).empty(); })) << Dump();
    auto downs = SeenBy(target, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), c.clientX);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), c.clientY);
    EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
    HWND other = c.hitsLayered ? catcher->m_hWnd : layered.m_hWnd;
    // The window not hit must record nothing at all, so a click is neither duplicated nor sent to
    // both.
    EXPECT_TRUE(SeenBy(other).empty());
    // Waits past the double-click time so the next case's click is a plain press.
    PumpFor(450);
  }

  layered.DestroyWindow();
  catcher->DestroyWindow();
}

TEST_F(GtkDesktop, SecondClickOfADoubleClickIsTheDoubleClickMessage) {
  auto w = MakeWindow({100, 100, 300, 200}, 0xFF3366AA);
  w->ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Mapped(w->m_hWnd); }));
  PumpFor(200);
  g_seen.clear();
  // Two clicks 80 ms apart, well inside the double-click time.
  ASSERT_TRUE(RunCommand("xdotool mousemove 150 150 click --repeat 2 --delay 80 1"));
  ASSERT_TRUE(PumpUntil([&] { return SeenBy(w->m_hWnd).size() >= 4; }));
  // A further 100 ms lets any extra message arrive so the exact sequence below would show it.
  PumpFor(100);
  std::vector<UINT> msgs;
  for (const Seen& s : SeenBy(w->m_hWnd)) msgs.push_back(s.msg);
  // As on Windows, the second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN.
  EXPECT_EQ(msgs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));

  // A click after the double-click time is a plain press again.
  PumpFor(500);
  g_seen.clear();
  ASSERT_TRUE(RunCommand("xdotool click 1"));
  ASSERT_TRUE(PumpUntil([&] { return SeenBy(w->m_hWnd).size() >= 2; }));
  EXPECT_EQ(SeenBy(w->m_hWnd)[0].msg, WM_LBUTTONDOWN);
  w->DestroyWindow();
}

TEST_F(GtkDesktop, PressThatStartsAMoveLetsTheWindowManagerDragTheWindow) {
  auto w = MakeWindow({100, 600, 300, 700}, 0xFF2040C0, /*drag=*/true);
  w->ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Mapped(w->m_hWnd); }));
  PumpFor(200);
  // The pointer goes from (150,650) to (250,750), 100 pixels each way, so the window at
  // {100,600,300,700} must end at {200,700,400,800}.
  ASSERT_TRUE(RunCommand("xdotool mousemove 150 650 mousedown 1 sleep 0.1 mousemove 200 700 sleep 0.1 "
                  "mousemove 250 750 sleep 0.1 mouseup 1"));
  RECT r{};
  const bool moved = PumpUntil([&] {
    w->GetWindowRect(&r);
    return r == RECT{200, 700, 400, 800};
  });
  EXPECT_TRUE(moved) << "window at " << r.left << "," << r.top << " " << r.Width() << "x"
                     << r.Height();
  // The release went to the window manager, not to the window.
  EXPECT_TRUE(SeenBy(w->m_hWnd, WM_LBUTTONUP).empty());
  w->DestroyWindow();
}

TEST_F(GtkDesktop, ChildWindowGetsItsOwnClicksInItsOwnCoordinatesAndShowsItsPicture) {
  auto parent = MakeWindow({700, 100, 1100, 400}, 0xFF202020);
  Probe child(0xFF0000FF);
  // A WS_CHILD window gets its own layer inside the parent's GTK top-level rather than a top-level
  // of its own, as the two checks below confirm.
  ASSERT_TRUE(child.CreateEx(0, L"", WS_CHILD | WS_VISIBLE, {100, 50, 300, 150}, parent.get()));
  ASSERT_NE(gtk::ChildLayer(child.m_hWnd), nullptr);
  EXPECT_EQ(gtk::ToplevelOf(child.m_hWnd), gtk::ToplevelOf(parent->m_hWnd));
  parent->ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Mapped(parent->m_hWnd); }));
  PumpFor(300);
  auto shot = Screenshot(TempPath("child.png"));
  ASSERT_TRUE(shot);
  // The parent's client origin is (700,100), so the child covers screen 800–1000 by 150–250:
  // (850,200) is inside it, (750,120) only on the parent.
  EXPECT_EQ(shot->Pixel(850, 200) & 0xFFFFFF, 0x0000FFu);  // the child
  EXPECT_EQ(shot->Pixel(750, 120) & 0xFFFFFF, 0x202020u);  // the parent around it

  ASSERT_TRUE(RunCommand("xdotool mousemove 830 180 click 1"));
  ASSERT_TRUE(PumpUntil([&] { return !SeenBy(child.m_hWnd, WM_LBUTTONUP).empty(); })) << Dump();
  auto downs = SeenBy(child.m_hWnd, WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  // (830,180) on screen is (30,30) in the child: 830−800 and 180−150.
  EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 30);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 30);
  EXPECT_TRUE(SeenBy(parent->m_hWnd).empty()) << "the click also reached the parent";
  parent->DestroyWindow();
  // Destroying the parent also removes the child's layer.
  EXPECT_EQ(gtk::ChildLayer(child.m_hWnd), nullptr);
}

TEST_F(GtkDesktop, MoveWindowPlacesAndSizesTheNativeWindow) {
  auto w = MakeWindow({100, 100, 200, 200}, 0xFF808080);
  w->ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Mapped(w->m_hWnd); }));
  struct Case {
    RECT to;
  };
  // The second target is 10 by 6 pixels.
  const Case cases[] = {{{400, 300, 1000, 700}}, {{50, 60, 60, 66}}};  // larger, then tiny
  for (const Case& c : cases) {
    w->MoveWindow(c.to);
    GtkWidget* top = GTK_WIDGET(gtk::ToplevelOf(w->m_hWnd));
    int x = 0, y = 0, cw = 0, ch = 0;
    // Reads the real GDK window origin and size each round until the window manager has applied
    // both.
    const bool placed = PumpUntil([&] {
      GdkWindow* gw = gtk_widget_get_window(top);
      gdk_window_get_origin(gw, &x, &y);
      cw = gdk_window_get_width(gw);
      ch = gdk_window_get_height(gw);
      return x == c.to.left && y == c.to.top && cw == c.to.Width() && ch == c.to.Height();
    });
    EXPECT_TRUE(placed) << x << "," << y << " " << cw << "x" << ch;
  }
  w->DestroyWindow();
}

TEST_F(GtkDesktop, WindowManagerMinimiseIsReportedAndRestoreBringsTheWindowBack) {
  auto w = MakeWindow({300, 300, 500, 400}, 0xFF806040, false, L"probe-minimise");
  w->ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Mapped(w->m_hWnd); }));
  PumpFor(200);
  // Anchored title match so only this test's window is minimised.
  ASSERT_TRUE(RunCommand("xdotool search --name '^probe-minimise$' windowminimize"));
  EXPECT_TRUE(PumpUntil([&] { return w->IsIconic() != FALSE; })) << "the core never heard of it";
  // A minimised window still counts as visible.
  EXPECT_TRUE(w->IsWindowVisible());
  w->ShowWindow(SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return Mapped(w->m_hWnd); }));
  EXPECT_FALSE(w->IsIconic());
  w->DestroyWindow();
}

TEST_F(GtkDesktop, KeysReachTheFocusedWindowOnceAsVirtualKeys) {
  auto w = MakeWindow({300, 300, 500, 400}, 0xFF406080, false, L"probe-keys");
  w->ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Mapped(w->m_hWnd); }));
  // --sync makes xdotool wait until the window is active, so the keys below reach it.
  ASSERT_TRUE(RunCommand("xdotool search --name '^probe-keys$' windowactivate --sync"));
  struct Case {
    const char* keys;
    UINT msg;
    WPARAM vk;
  };
  const Case cases[] = {
      {"Escape", WM_KEYDOWN, VK_ESCAPE},
      {"shift+1", WM_KEYDOWN, '1'},  // the key, not the character it types
      {"alt+x", WM_SYSKEYDOWN, 'X'},
      {"F10", WM_SYSKEYDOWN, VK_F10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    g_seen.clear();
    ASSERT_TRUE(RunCommand(std::string("xdotool key ") + c.keys));
    auto hit = [&] {
      int n = 0;
      // Counts only messages carrying the expected virtual key.
      for (const Seen& s : SeenBy(w->m_hWnd, c.msg)) n += s.wParam == c.vk;
      return n;
    };
    ASSERT_TRUE(PumpUntil([&] { return hit() > 0; })) << Dump();
    // Another 100 ms so a second delivery of the same key would be counted before checking for
    // exactly one.
    PumpFor(100);
    EXPECT_EQ(hit(), 1);
  }
  w->DestroyWindow();
}

// ---- global hot keys ----

TEST_F(GtkDesktop, HotKeyGrabDeliversWmHotKeyAndRefusesTakenCombinations) {
  auto w = MakeWindow({10, 10, 50, 50}, 0);
  const HWND h = w->m_hWnd;
  // Id 7 takes ctrl+shift+K; the same combination under another id is refused.
  ASSERT_TRUE(RegisterHotKey(h, 7, MOD_CONTROL | MOD_SHIFT, 'K'));
  EXPECT_FALSE(RegisterHotKey(h, 8, MOD_CONTROL | MOD_SHIFT, 'K')) << "taken in this process";

  // With Num Lock off and on: the lock keys do not change the hot key.
  for (const char* numLock : {"", "Num_Lock "}) {
    SCOPED_TRACE(numLock);
    g_seen.clear();
    ASSERT_TRUE(RunCommand(std::string("xdotool key ") + numLock + "ctrl+shift+k"));
    ASSERT_TRUE(PumpUntil([&] { return !SeenBy(h, WM_HOTKEY).empty(); }));
    auto hot = SeenBy(h, WM_HOTKEY);
    ASSERT_EQ(hot.size(), 1u);
    EXPECT_EQ(hot[0].wParam, 7u);
    // lParam packs the modifiers in the low word and the key in the high word.
    EXPECT_EQ(hot[0].lParam, MAKELPARAM(MOD_CONTROL | MOD_SHIFT, 'K'));
  }
  // Turns Num Lock back off so later tests start from the same keyboard state.
  ASSERT_TRUE(RunCommand("xdotool key Num_Lock"));

  ASSERT_TRUE(UnregisterHotKey(h, 7));
  g_seen.clear();
  ASSERT_TRUE(RunCommand("xdotool key ctrl+shift+k"));
  PumpFor(300);
  EXPECT_TRUE(SeenBy(h, WM_HOTKEY).empty());

  // Another program holding the combination: registration fails until it lets go.
  const std::string marker = TempPath("held");
  GPid pid = 0;
  // exec makes pid the holder itself rather than the shell, so the kill below reaches it; the
  // holder is this binary run again through /proc/<pid>/exe, which main dispatches on
  // --hold-hotkey.
  Child* holder = Spawn("exec /proc/" + std::to_string(getpid()) + "/exe --hold-hotkey " + marker, &pid);
  // The holder writes the marker only after its grab succeeded, so the refusal below is checked
  // while the combination is held.
  ASSERT_TRUE(PumpUntil([&] { return g_file_test(marker.c_str(), G_FILE_TEST_EXISTS); }, 8000));
  EXPECT_FALSE(RegisterHotKey(h, 9, MOD_CONTROL | MOD_SHIFT, 'J'));
  // Once the holder is killed and reaped, its X connection is gone and so is its grab, which lets
  // the same registration now succeed.
  kill(pid, SIGTERM);
  Wait(holder);
  EXPECT_TRUE(RegisterHotKey(h, 9, MOD_CONTROL | MOD_SHIFT, 'J'));
  w->DestroyWindow();
}

// ---- message boxes ----

bool g_boxesClosedByGuard = false;

// Guard for message box tests: answers every open GTK message dialog with response 99 and sets the
// flag so the test fails instead of hanging; G_SOURCE_REMOVE makes it run once.
gboolean CloseOpenBoxes(gpointer) {
  g_boxesClosedByGuard = true;
  GList* tops = gtk_window_list_toplevels();
  for (GList* t = tops; t; t = t->next) {
    if (GTK_IS_MESSAGE_DIALOG(t->data)) gtk_dialog_response(GTK_DIALOG(t->data), 99);
  }
  g_list_free(tops);
  return G_SOURCE_REMOVE;
}

TEST_F(GtkDesktop, MessageBoxAnswersFollowTheKeyPressed) {
  struct Case {
    const char* title;
    UINT type;
    const char* key;
    int answer;
  };
  const Case cases[] = {
      {"Box one", MB_OKCANCEL | MB_ICONQUESTION, "Return", IDOK},  // OK is the default button
      {"Box two", MB_OKCANCEL | MB_ICONQUESTION, "Escape", IDCANCEL},
      {"Box three", MB_OK, "Escape", IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Runs in the background while MessageBox blocks the test: waits for the box by exact title,
    // activates it, then presses the key.
    Child* answerer = Spawn(std::string("xdotool search --sync --name '^") + c.title +
                            "$' windowactivate --sync && xdotool key " + c.key);
    // Never hang the suite: whatever box is still open after a while is closed.
    g_boxesClosedByGuard = false;
    guint guard = g_timeout_add(8000, CloseOpenBoxes, nullptr);
    const int answer = MessageBox(nullptr, L"确定要退出吗？", Utf8ToWide(c.title), c.type);
    // The guard is removed only if it has not run, since it already removed itself when it fired;
    // left in place it could close a later test's box.
    if (!g_boxesClosedByGuard) g_source_remove(guard);
    EXPECT_FALSE(g_boxesClosedByGuard) << "the key never answered the box";
    EXPECT_EQ(answer, c.answer);
    EXPECT_TRUE(Wait(answerer));
  }
}

// A box blocks its owner only: without an owner every window of the program takes clicks while
// the box is up; with one, the owner takes none and the other window still does.
TEST_F(GtkDesktop, MessageBoxBlocksItsOwnerOnly) {
  auto a = MakeWindow({100, 100, 700, 500}, 0xFF3366AA, false, L"probe-a");
  auto b = MakeWindow({900, 100, 1300, 500}, 0xFF66AA33, false, L"probe-b");
  a->ShowWindow(SW_SHOW);
  b->ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Mapped(a->m_hWnd) && Mapped(b->m_hWnd); }));
  PumpFor(200);
  struct Case {
    const char* title;
    bool owned;  // the box's owner is window a
  };
  for (const Case& c : {Case{"Box free", false}, Case{"Box owned", true}}) {
    SCOPED_TRACE(c.title);
    g_seen.clear();
    // Clicks well away from where the box shows (over its owner, or in the screen's middle),
    // then the box is answered.
    Child* driver = Spawn(std::string("xdotool search --sync --name '^") + c.title +
                          "$' >/dev/null && sleep 0.3 && xdotool mousemove 120 120 click 1 sleep 0.3 "
                          "mousemove 1280 120 click 1 sleep 0.3 && xdotool search --name '^" +
                          c.title + "$' windowactivate --sync && xdotool key Return");
    g_boxesClosedByGuard = false;
    guint guard = g_timeout_add(10000, CloseOpenBoxes, nullptr);
    const int answer = MessageBox(c.owned ? a->m_hWnd : nullptr, L"清除缓存成功", Utf8ToWide(c.title), MB_OK);
    if (!g_boxesClosedByGuard) g_source_remove(guard);
    EXPECT_FALSE(g_boxesClosedByGuard) << "the key never answered the box";
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(Wait(driver));
    // Only the owned box keeps window a from getting the press; window b always gets one.
    EXPECT_EQ(SeenBy(a->m_hWnd, WM_LBUTTONDOWN).size(), c.owned ? 0u : 1u) << Dump();
    EXPECT_EQ(SeenBy(b->m_hWnd, WM_LBUTTONDOWN).size(), 1u) << Dump();
    // The owner still reports itself enabled while its box is up.
    EXPECT_TRUE(a->IsWindowEnabled());
  }
  // The owner takes clicks again once its box is gone.
  g_seen.clear();
  ASSERT_TRUE(RunCommand("xdotool mousemove 120 120 click 1"));
  EXPECT_TRUE(PumpUntil([&] { return !SeenBy(a->m_hWnd, WM_LBUTTONDOWN).empty(); }));
  a->DestroyWindow();
  b->DestroyWindow();
}

// ---- loop, timers, worker threads, screen ----

TEST_F(GtkDesktop, TimersFireAndPostsFromWorkerThreadsWakeTheLoop) {
  auto w = MakeWindow({10, 10, 50, 50}, 0);
  const HWND h = w->m_hWnd;
  // Timer 5 every 30 ms; three firings must come within 2 s.
  w->SetTimer(5, 30);
  ASSERT_TRUE(PumpUntil([&] { return SeenBy(h, WM_TIMER).size() >= 3; }, 2000));
  w->KillTimer(5);
  // Pumps 50 ms after KillTimer so a firing already queued is counted in the baseline, not taken
  // for a late one.
  PumpFor(50);
  const std::size_t fired = SeenBy(h, WM_TIMER).size();
  for (const Seen& s : SeenBy(h, WM_TIMER)) EXPECT_EQ(s.wParam, 5u);
  PumpFor(150);
  EXPECT_EQ(SeenBy(h, WM_TIMER).size(), fired) << "a killed timer fired";

  // The worker is joined before pumping, so the message is already queued and the loop must wake
  // to deliver it.
  std::thread worker([h] { PostMessage(h, kWorkerMessage, 42, 0); });
  worker.join();
  ASSERT_TRUE(PumpUntil([&] { return !SeenBy(h, kWorkerMessage).empty(); }, 2000));
  EXPECT_EQ(SeenBy(h, kWorkerMessage)[0].wParam, 42u);
  w->DestroyWindow();
}

TEST_F(GtkDesktop, WorkAreaLeavesOutTheTrayDock) {
  // These sizes are what the desktop rig runs at.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  RECT work = GetWorkArea();
  EXPECT_EQ(work.left, 0);
  EXPECT_EQ(work.top, 0);
  EXPECT_EQ(work.right, 1920);
  // The dock's strut shortens the bottom edge, and the lower bound keeps that cut plausible.
  EXPECT_LT(work.bottom, 1080) << "the dock's strut is not taken off";
  EXPECT_GT(work.bottom, 900);
  MONITORINFO monitor;
  ASSERT_TRUE(GetPrimaryMonitorInfo(&monitor));
  EXPECT_EQ(monitor.rcMonitor, (RECT{0, 0, 1920, 1080}));
  EXPECT_EQ(monitor.rcWork, work);
}

// ---- tray icon and menus ----

// The tray icon's own window, as the tray host embedded it; false when there is none.
bool TrayIconCentre(POINT* centre) {
  bool found = false;
  GList* tops = gtk_window_list_toplevels();
  for (GList* t = tops; t && !found; t = t->next) {
    GtkWidget* wdg = GTK_WIDGET(t->data);
    // Only mapped GtkTrayIcon plugs that a tray host has embedded count.
    if (g_strcmp0(G_OBJECT_TYPE_NAME(wdg), "GtkTrayIcon") != 0 || !gtk_widget_get_mapped(wdg) ||
        !gtk_plug_get_embedded(GTK_PLUG(wdg))) {
      continue;
    }
    GdkWindow* gw = gtk_widget_get_window(wdg);
    int x = 0, y = 0;
    gdk_window_get_origin(gw, &x, &y);
    *centre = {x + gdk_window_get_width(gw) / 2, y + gdk_window_get_height(gw) / 2};
    // A window 1 pixel wide or less, not yet laid out, is not taken as found, and the search goes
    // on.
    found = gdk_window_get_width(gw) > 1;
  }
  g_list_free(tops);
  return found;
}

// The tray host lays its icons out again after it has embedded one (the icon moves along the
// dock): the icon's centre once it has stayed in place for a while; false when it never settles.
bool SettledTrayIconCentre(POINT* centre) {
  // The icon must keep the same centre for 500 ms before it counts as settled.
  constexpr gint64 kStillUs = 500 * 1000;
  POINT last{-1, -1};
  gint64 since = 0;
  return PumpUntil([&] {
    POINT now{};
    if (!TrayIconCentre(&now)) return false;
    const gint64 t = g_get_monotonic_time();
    // Any change restarts the still period; the first sighting always counts as a change because
    // last starts at (-1,-1).
    if (now.x != last.x || now.y != last.y) {
      last = now;
      since = t;
      return false;
    }
    *centre = now;
    return t - since >= kStillUs;
  }, 8000);
}

TEST_F(GtkDesktop, TrayIconReportsDoubleClickAndRightButtonAndGoesAwayAtOnce) {
  auto w = MakeWindow({10, 10, 50, 50}, 0);
  NOTIFYICONDATA data;
  data.hWnd = w->m_hWnd;
  data.uID = 148;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = 148;
  data.szTip = L"ZorvikDuskmere";
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, data));
  POINT icon{};
  ASSERT_TRUE(SettledTrayIconCentre(&icon)) << "no tray icon embedded, or it never stays in place";
  // The dock sits at the bottom of the 1080-pixel screen, so an icon in it has y above 1000.
  EXPECT_GT(icon.y, 1000) << "the icon is not in the dock at the bottom";

  struct Case {
    const char* clicks;
    LPARAM mouse;
  };
  // A double click must arrive as a single WM_LBUTTONDBLCLK notification and a right click as
  // WM_RBUTTONDOWN, both in lParam.
  const Case cases[] = {{"click --repeat 2 --delay 80 1", WM_LBUTTONDBLCLK}, {"click 3", WM_RBUTTONDOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks);
    g_seen.clear();
    ASSERT_TRUE(RunCommand("xdotool mousemove " + std::to_string(icon.x) + " " + std::to_string(icon.y) +
                    " " + c.clicks));
    auto mouseSeen = [&] {
      for (const Seen& s : SeenBy(w->m_hWnd, kTrayMessage)) {
        if (s.lParam == c.mouse) return true;
      }
      return false;
    };
    ASSERT_TRUE(PumpUntil(mouseSeen));
    PumpFor(100);
    int count = 0;
    for (const Seen& s : SeenBy(w->m_hWnd, kTrayMessage)) {
      // Every notification carries the icon's uID in wParam.
      EXPECT_EQ(s.wParam, 148u);
      if (s.lParam == c.mouse) ++count;
    }
    EXPECT_EQ(count, 1);
    PumpFor(450);
  }

  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, data));
  // Checked without pumping: the icon must be gone as soon as NIM_DELETE returns.
  EXPECT_FALSE(TrayIconCentre(&icon)) << "the icon is still there after NIM_DELETE";
  // Deleting an icon that no longer exists fails.
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, data));
  w->DestroyWindow();
}

TEST_F(GtkDesktop, ChosenMenuItemIsPostedAsWmCommandAfterTheMenuCloses) {
  auto w = MakeWindow({600, 400, 700, 450}, 0xFF404040);
  w->ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Mapped(w->m_hWnd); }));
  MenuItem popup{0, L"", {{32771, L"&Other", {}}, {32772, L"退出", {}}}};
  // Spawned before PopupMenu because that call blocks; after 0.6 s for the menu to open, two Down
  // presses and Return choose the second item, 32772, as the expectation checks.
  Child* chooser = Spawn("sleep 0.6; xdotool key Down Down Return");
  GetBackend().PopupMenu(w->m_hWnd, popup, POINT{700, 500});
  // The menu call returns once the menu is closed; the command arrives through the queue.
  ASSERT_TRUE(PumpUntil([&] { return !SeenBy(w->m_hWnd, WM_COMMAND).empty(); }));
  auto commands = SeenBy(w->m_hWnd, WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, 32772u);
  EXPECT_TRUE(Wait(chooser));
  w->DestroyWindow();
}

}  // namespace

// The hot-key holder: another X client that keeps ctrl+shift+J grabbed until it is killed.
int HoldHotKey(int argc, char** argv, const char* marker) {
  // A separate process with its own backend and X connection; it returns 1 without writing the
  // marker when there is no display or the grab fails, and the test's wait for the marker then
  // fails.
  auto backend = CreateGtkBackend(&argc, &argv);
  if (!backend || !backend->GrabHotKey(nullptr, 1, MOD_CONTROL | MOD_SHIFT, 'J')) return 1;
  g_file_set_contents(marker, "held", -1, nullptr);
  gtk_main();
  return 0;
}

int main(int argc, char** argv) {
  // Holder mode is dispatched before gtest sees the arguments.
  if (argc == 3 && std::string(argv[1]) == "--hold-hotkey") return HoldHotKey(argc, argv, argv[2]);
  ::testing::InitGoogleTest(&argc, argv);
  // 77 is the exit code this suite uses for a skipped run when no desktop is available.
  if (!e2e::InstallDesktopBackend(&argc, &argv, false)) return 77;
  const int result = RUN_ALL_TESTS();
  // Removes the known files and then the directory, only when that directory lies under GLib's
  // temp directory; g_rmdir removes it only if it is empty.
  gchar* dir = g_path_get_dirname(TempPath("x").c_str());
  if (g_str_has_prefix(dir, g_get_tmp_dir())) {
    g_remove(TempPath("layered.png").c_str());
    g_remove(TempPath("child.png").c_str());
    g_remove(TempPath("held").c_str());
    g_rmdir(dir);
  }
  g_free(dir);
  return result;
}
