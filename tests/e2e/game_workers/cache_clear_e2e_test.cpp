// The cache clearing with the real WebKit on an X desktop (run through
// tests/e2e/rig/with-desktop.sh): after a page over HTTP has set a login cookie and filled the
// browser's disk cache, a clearing empties the cache folder (desktop.ini files and their folders
// stay) and the login cookie still reaches the site afterwards.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "browser/web_browser.h"
#include "e2e/support/main_loop_pump.h"
#include "game/workers/cache_cleaner.h"
#include "game/workers/worker_rules.h"
#include "gtk/webview_gtk.h"
#include "platform/browser.h"
#include "platform/gtk_backend.h"
#include "platform/text.h"
#include "platform/window.h"

using namespace platform;
namespace fs = std::filesystem;
using e2e::PumpUntil;

namespace {

std::string g_root;

class Titles : public DWebBrowserEvents2 {
 public:
  std::vector<std::wstring> titles;
  void TitleChange(BSTR text) override { titles.push_back(BstrText(text)); }
  bool Has(const std::wstring& t) const { return std::find(titles.begin(), titles.end(), t) != titles.end(); }
};

// Regular files below `folder`, desktop.ini files (any letter case) apart.
std::vector<fs::path> CacheFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && !game_workers::IsKeptInSweep(Utf8ToWide(it->path().filename().string()))) {
      files.push_back(it->path());
    }
  }
  return files;
}

TEST(CacheClearE2E, CacheGoesCookiesStay) {
  httplib::Server server;
  const std::string asset(64 * 1024, 'x');
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "login=secret-token; Max-Age=3600; Path=/");
    res.set_header("Cache-Control", "max-age=3600");
    res.set_content("<html><head><title>signed in</title><script src=\"/asset.js\"></script></head><body>ok</body></html>",
                    "text/html");
  });
  server.Get("/asset.js", [&](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "max-age=3600");
    res.set_content("/*" + asset + "*/", "application/javascript");
  });
  server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content("<html><head><title>cookie:" + req.get_header_value("Cookie") + "</title></head></html>", "text/html");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);

  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, L"cache", WS_POPUP | WS_VISIBLE, RECT{100, 100, 900, 700}, nullptr));
  Titles titles;
  CWebBrowser view;
  ASSERT_TRUE(view.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 175, &titles));
  ComPtr<IWebBrowser2> browser = QueryWebBrowser(view.GetControlUnknown());
  ASSERT_TRUE(browser);
  auto navigate = [&](const std::string& url) {
    BSTR u = SysAllocString(Utf8ToWide(url));
    browser->Navigate(u, nullptr, nullptr, nullptr, nullptr);
    SysFreeString(u);
  };

  navigate(origin + "/");
  ASSERT_TRUE(PumpUntil([&] { return titles.Has(L"signed in"); }));
  const fs::path cacheFolder = WideToUtf8(BrowserCacheFolder());
  ASSERT_EQ(cacheFolder.string().rfind(g_root, 0), 0u) << cacheFolder;
  // The engine writes its disk cache a little later, record by record: wait for the page and its
  // script, and until nothing more comes.
  ASSERT_TRUE(PumpUntil([&] { return CacheFiles(cacheFolder).size() >= 2; }, 20000)) << "nothing cached";
  for (size_t before = 0; before != CacheFiles(cacheFolder).size();) {
    before = CacheFiles(cacheFolder).size();
    e2e::PumpFor(1500);
  }
  // desktop.ini files that must survive, with the folders holding them.
  std::ofstream(cacheFolder / "desktop.ini") << "x";
  fs::create_directories(cacheFolder / "Content.IE5");
  std::ofstream(cacheFolder / "Content.IE5" / "DESKTOP.INI") << "x";

  game_workers::CacheCleanerSteps steps = game_workers::CacheCleanerSteps::Platform();
  std::vector<std::wstring> boxes;
  steps.showMessage = [&](const std::wstring& text, const std::wstring&) { boxes.push_back(text); };
  game_workers::CacheCleaning cleaning(frame.m_hWnd, nullptr, steps);
  ASSERT_TRUE(cleaning.Start());
  ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }, 40000));
  EXPECT_EQ(boxes, std::vector<std::wstring>{L"清除缓存成功"});
  EXPECT_FALSE(cleaning.IsCleaning());
  EXPECT_TRUE(CacheFiles(cacheFolder).empty()) << CacheFiles(cacheFolder).front();
  EXPECT_TRUE(fs::exists(cacheFolder / "desktop.ini"));
  EXPECT_TRUE(fs::exists(cacheFolder / "Content.IE5" / "DESKTOP.INI"));

  // The login survives: the site sees the cookie on the next request.
  navigate(origin + "/echo");
  EXPECT_TRUE(PumpUntil([&] { return titles.Has(L"cookie:login=secret-token"); }))
      << (titles.titles.empty() ? std::string("no title") : WideToUtf8(titles.titles.back()));
  // And the browser still loads cached pages afresh after the clearing.
  navigate(origin + "/");
  titles.titles.clear();
  EXPECT_TRUE(PumpUntil([&] { return titles.Has(L"signed in"); }));

  browser.Reset();
  view.DestroyWindow();
  frame.DestroyWindow();
  server.stop();
  serving.join();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string tmpl = (fs::temp_directory_path() / "cache-clear-e2e-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  g_root = tmpl;
  setenv("XDG_DATA_HOME", (g_root + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (g_root + "/cache").c_str(), 1);
  auto backend = CreateGtkBackend(&argc, &argv);
  if (!backend) {
    fprintf(stderr, "no X display: skipped\n");
    return 77;
  }
  SetBackend(std::move(backend));
  gtk::InstallBrowserBackend();
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(g_root, ec);
  return rc;
}
