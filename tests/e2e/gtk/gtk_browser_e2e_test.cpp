// The browser control in a real WebKit view on an X desktop (run through
// tests/e2e/rig/with-desktop.sh): a silent control keeps the page's own dialogs (alert, confirm,
// prompt, the leave-page question) off the desktop and the page goes on; the browser's data and
// cache folders are private to the user.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/desktop_backend.h"
#include "e2e/support/main_loop_pump.h"
#include "gtk/gtk_host.h"
#include "gtk/webview_gtk.h"
#include "platform/backend.h"
#include "platform/browser.h"
#include "platform/draw.h"
#include "platform/gtk_backend.h"
#include "platform/text.h"
#include "platform/window.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string g_root;  // a temporary folder: the pages, and the user's data and cache homes

std::wstring PageUrl(const std::string& name) { return Utf8ToWide("file://" + g_root + "/pages/" + name); }

void WritePage(const std::string& name, const std::string& text) {
  fs::create_directories(g_root + "/pages");
  std::ofstream(g_root + "/pages/" + name) << text;
}

using e2e::PumpFor;
using e2e::PumpUntil;

// Runs a shell command while the loop keeps running.
bool RunCommand(const std::string& command, std::string* out = nullptr) {
  gchar* argv[] = {const_cast<gchar*>("/bin/sh"), const_cast<gchar*>("-c"), const_cast<gchar*>(command.c_str()),
                   nullptr};
  GPid pid;
  gint outFd = -1;
  if (!g_spawn_async_with_pipes(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, nullptr,
                                out ? &outFd : nullptr, nullptr, nullptr)) {
    return false;
  }
  struct Done {
    bool done = false;
    gint status = -1;
  } state;
  g_child_watch_add(pid, [](GPid p, gint status, gpointer data) {
    auto* s = static_cast<Done*>(data);
    s->done = true;
    s->status = status;
    g_spawn_close_pid(p);
  }, &state);
  std::string text;
  const bool ended = PumpUntil([&] {
    if (outFd >= 0) {
      char buf[512];
      ssize_t n;
      while ((n = read(outFd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    }
    return state.done;
  }, 20000);
  if (outFd >= 0) {
    char buf[512];
    ssize_t n;
    while ((n = read(outFd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    close(outFd);
  }
  if (out) *out = text;
  return ended && g_spawn_check_wait_status(state.status, nullptr);
}

// The windows the window manager manages now (of every program), by X id.
std::vector<std::string> ManagedWindows() {
  std::string out;
  RunCommand("xprop -root _NET_CLIENT_LIST", &out);
  std::vector<std::string> ids;
  for (std::size_t at = out.find("0x"); at != std::string::npos; at = out.find("0x", at + 2)) {
    ids.push_back(out.substr(at, out.find_first_of(", \n", at) - at));
  }
  return ids;
}

ARGB ScreenPixel(int x, int y) {
  const std::string shot = g_root + "/shot.png";
  if (!RunCommand("import -window root '" + shot + "'")) return 0;
  std::ifstream in(shot, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto image = Image::FromPng(bytes);
  return image ? image->Pixel(x, y) & 0xFFFFFF : 0;
}

class Events : public DWebBrowserEvents2 {
 public:
  std::vector<std::wstring> titles;
  std::vector<std::wstring> documents;
  void TitleChange(BSTR text) override { titles.push_back(BstrText(text)); }
  void DocumentComplete(IDispatch*, VARIANT* url) override { documents.push_back(BstrText(url->bstrVal)); }
  bool HasTitle(const std::wstring& t) const { return std::find(titles.begin(), titles.end(), t) != titles.end(); }
  bool Completed(const std::wstring& url) const {
    return std::find(documents.begin(), documents.end(), url) != documents.end();
  }
};

class ControlHost : public CWnd {
 protected:
  void OnDestroy() override {
    DestroyBrowserControl(m_hWnd);
    CWnd::OnDestroy();
  }
};

constexpr RECT kFrame{300, 200, 900, 600};
constexpr int kCentreX = 600, kCentreY = 400;
constexpr ARGB kPageColour = 0x1F8F3F;

struct BrowserFixture : ::testing::Test {
  CWnd frame;
  ControlHost host;
  Events events;
  IWebBrowser2* web = nullptr;

  void Open(bool silent) {
    ASSERT_TRUE(frame.CreateEx(0, L"browser frame", WS_POPUP | WS_VISIBLE, kFrame, nullptr));
    ASSERT_TRUE(CreateBrowserControl(&host, L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, kFrame.Width(), kFrame.Height()},
                                     &frame, 174, &events));
    IUnknown* control = GetControlUnknown(&host);
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&web)), S_OK);
    ASSERT_EQ(web->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
  }

  void Navigate(const std::wstring& url) {
    VARIANT v = BstrVariant(url);
    VARIANT flags;
    flags.vt = VT_I4;
    flags.lVal = 0;
    ASSERT_EQ(web->Navigate2(&v, &flags, nullptr, nullptr, nullptr), S_OK);
    VariantClear(&v);
  }

  void TearDown() override {
    if (web) {
      web->Stop();
      web->Quit();
      web->Release();
    }
    if (frame.m_hWnd) frame.DestroyWindow();
    PumpFor(100);
  }
};

const char kDialogPage[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>start</title></head>
<body style="margin:0;background:#1f8f3f;height:100vh">
<script>
window.onload = function () {
  setTimeout(function () {
    var a = alert("hello");
    var c = confirm("sure?");
    var p = prompt("name?", "abc");
    document.title = "done|" + String(a) + "|" + c + "|" + p;
  }, 100);
};
</script></body></html>)";

struct SilentCase {
  const char* name;
  bool silent;
};

class PageDialogs : public BrowserFixture, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(PageDialogs, SilentControlKeepsThemOffTheDesktopAndThePageGoesOn) {
  const bool silent = GetParam().silent;
  WritePage("dialogs.html", kDialogPage);
  const std::vector<std::string> before = ManagedWindows();
  Open(silent);
  Navigate(PageUrl("dialogs.html"));
  ASSERT_TRUE(PumpUntil([&] { return events.HasTitle(L"start"); })) << "the page never loaded";
  const std::wstring finished = L"done|undefined|false|null";
  const bool wentOn = PumpUntil([&] { return events.HasTitle(finished); }, silent ? 15000 : 2500);
  // The window manager lists the frame once it manages it (late on a loaded machine); a dialog in
  // a window of its own would come on top of that.
  PumpUntil([&] { return ManagedWindows().size() > before.size(); }, 5000);
  PumpFor(300);
  // A shown dialog (WebKit draws it over the page, or in a window of its own) covers the middle of
  // the page; a silent control's page shows its own colour there.
  const ARGB centre = ScreenPixel(kCentreX, kCentreY);
  const std::vector<std::string> after = ManagedWindows();
  if (silent) {
    EXPECT_TRUE(wentOn) << "the page stopped at a dialog";
    EXPECT_EQ(centre, kPageColour) << std::hex << centre;
    EXPECT_EQ(after.size(), before.size() + 1) << "a window besides the frame appeared";
  } else {
    // Without silence the first dialog shows and the page waits for an answer: what the silent
    // case must never see.
    EXPECT_FALSE(wentOn);
    EXPECT_NE(centre, kPageColour);
  }
}

const char kLeavePage[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>leave</title></head>
<body style="margin:0;background:#1f8f3f;height:100vh" onclick="document.title='clicked'">
<script>
window.addEventListener("beforeunload", function (e) { e.preventDefault(); e.returnValue = "stay"; return "stay"; });
</script></body></html>)";

TEST_P(PageDialogs, LeavingAPageThatAsksToStayGoesOnWhenSilent) {
  const bool silent = GetParam().silent;
  WritePage("leave.html", kLeavePage);
  WritePage("next.html", "<html><head><title>next</title></head><body>next</body></html>");
  Open(silent);
  Navigate(PageUrl("leave.html"));
  ASSERT_TRUE(PumpUntil([&] { return events.Completed(PageUrl("leave.html")); }));
  // The page asks only once the user has done something in it.
  ASSERT_TRUE(RunCommand("xdotool mousemove " + std::to_string(kCentreX) + " " + std::to_string(kCentreY) +
                         " click 1"));
  ASSERT_TRUE(PumpUntil([&] { return events.HasTitle(L"clicked"); })) << "the click never reached the page";
  Navigate(PageUrl("next.html"));
  const bool left = PumpUntil([&] { return events.Completed(PageUrl("next.html")); }, silent ? 15000 : 2500);
  EXPECT_EQ(left, silent) << (silent ? "the navigation waits for a question nobody sees"
                                     : "the page was left without asking");
}

INSTANTIATE_TEST_SUITE_P(Controls, PageDialogs,
                         ::testing::Values(SilentCase{"Silent", true}, SilentCase{"NotSilent", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the browser's data on disk ----

// The permission bits in octal ("0700"), or "none" when nothing is there.
std::string ModeOf(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return "none";
  char text[8];
  snprintf(text, sizeof text, "0%o", static_cast<unsigned>(st.st_mode & 07777));
  return text;
}

TEST_F(BrowserFixture, BrowserDataAndCacheArePrivateToTheUser) {
  // A page over HTTP that sets a login cookie (pages from files get none).
  httplib::Server server;
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "login=secret-token; Max-Age=3600; Path=/");
    res.set_header("Cache-Control", "max-age=3600");
    res.set_content("<html><head><title>signed in</title></head><body>ok</body></html>", "text/html");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  Open(true);
  const std::wstring url = Utf8ToWide("http://127.0.0.1:" + std::to_string(port) + "/");
  Navigate(url);
  const bool loaded = PumpUntil([&] { return events.HasTitle(L"signed in"); });
  const fs::path data = fs::path(g_root) / "data" / g_get_prgname();
  const fs::path cache = fs::path(g_root) / "cache" / g_get_prgname();
  const fs::path cookies = data / "webkit" / "cookies.sqlite";
  auto cookieStored = [&] {
    std::ifstream in(cookies, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return text.find("secret-token") != std::string::npos;
  };
  const bool stored = loaded && PumpUntil(cookieStored, 10000);
  server.stop();
  serving.join();
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(stored) << "the login cookie never reached the cookie store";

  // The folders the browser writes to, and the program's folders above them: owner only.
  for (const fs::path& folder : {data, data / "webkit", cache, cache / "webkit"}) {
    EXPECT_EQ(ModeOf(folder), "0700") << folder;
  }
  EXPECT_EQ(ModeOf(cookies), "0600");
  // The copy of the web-process extension this program carries.
  int extensionCopies = 0;
  for (const auto& entry : fs::directory_iterator(cache)) {
    if (entry.path().filename().string().rfind("webext-", 0) != 0) continue;
    ++extensionCopies;
    EXPECT_EQ(ModeOf(entry.path()), "0700") << entry.path();
    for (const auto& file : fs::directory_iterator(entry.path())) EXPECT_EQ(ModeOf(file.path()), "0600") << file.path();
  }
  EXPECT_EQ(extensionCopies, 1);
  // Nothing of the browser's lands elsewhere in the user's folders (other libraries keep their
  // own caches there): no engine folder of its own, no file with the login.
  for (const fs::path& home : {fs::path(g_root) / "data", fs::path(g_root) / "cache"}) {
    EXPECT_FALSE(fs::exists(home / "webkitgtk")) << home;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
      if (!entry.is_regular_file() || entry.path().string().rfind((home / g_get_prgname()).string(), 0) == 0) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(text.find("secret-token"), std::string::npos) << entry.path();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  char tmpl[] = "/tmp/gtk-browser-e2e-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  g_root = tmpl;
  // The user's data and cache homes, fresh: what the browser puts there is the test's to see.
  setenv("XDG_DATA_HOME", (g_root + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (g_root + "/cache").c_str(), 1);
  if (!e2e::InstallDesktopBackend(&argc, &argv, true)) return 77;
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(g_root, ec);
  return rc;
}
