// The cache clearing on the headless desktop: the stand-in browser engine keeps cookies and cache
// entries, a scratch folder plays the cache folder, the window logs what is painted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/workers/cache_cleaner.h"
#include "game/workers/worker_rules.h"
#include "headless/browser_headless.h"
#include "platform/text.h"
#include "worker_fixture.h"

using namespace platform;
using game_workers::CacheCleanerSteps;
using game_workers::CacheCleaning;
namespace fs = std::filesystem;

namespace {

// The rectangle handed to the cleaning as its button; the spinner's destination is derived from
// it, and the repaint checks look for a painted area that covers it.
constexpr RECT kClearCacheButton{1059, 9, 1134, 31};  // at W = 1300

class CacheClearing : public ::testing::Test {
 protected:
  void SetUp() override {
    desk = &headless::Install();
    headless::ForgetBrowserData();
    std::string tmpl = (fs::temp_directory_path() / "dkmr-cache-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX of the template in place and creates the folder; a null
    // result means no folder exists, so the test stops before any step could sweep a folder.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    folder = tmpl;
    headless::SetBrowserCacheFolder(Utf8ToWide(folder.string()));
    window = std::make_unique<PaintLog>();
    ASSERT_TRUE(window->CreateEx(0, L"game", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1300, 820}, nullptr));
    spinner = Image::FromResource(158);
    ASSERT_NE(spinner, nullptr);
  }
  void TearDown() override {
    // The cleaning is destroyed before the window whose handle it was given.
    cleaning.reset();
    window.reset();
    // Whatever clearing is still under way reports before the next test's desktop comes.
    PumpFor(*desk, 0);
    // The error_code overload keeps a folder that cannot be removed from throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void Make(CacheCleanerSteps steps) {
    cleaning = std::make_unique<CacheCleaning>(window->m_hWnd, spinnerShared(), std::move(steps));
    cleaning->SetButtonRect(kClearCacheButton);
  }
  // Turns the loaded spinner into a shared image on the first call and returns that same image
  // afterwards; SpinnerShown reads `shared`, so it is only valid after Make.
  std::shared_ptr<const Image> spinnerShared() {
    if (!shared) shared = std::shared_ptr<const Image>(std::move(spinner));
    return shared;
  }
  // The real steps, with the settling wait cut to 20 ms so the tests finish quickly.
  static CacheCleanerSteps Quick() {
    CacheCleanerSteps steps = CacheCleanerSteps::Platform();
    steps.settleMs = 20;
    return steps;
  }
  std::vector<std::wstring> BoxTexts() const {
    std::vector<std::wstring> texts;
    for (const auto& box : desk->messageBoxes) texts.push_back(box.text);
    return texts;
  }
  // Samples the presented pixel 8 pixels into the spinner's destination and compares it with pixel
  // (8 + 16i, 8) of the eight frames laid side by side, so frame 3 is read at (56, 8).
  bool SpinnerShown() {
    RECT d = game_workers::SpinnerDestination(kClearCacheButton);
    return ShowsAFrame(*desk, window->m_hWnd, d.left + 8, d.top + 8, *shared, 8, 8, 8, 16, 0);
  }

  headless::HeadlessBackend* desk = nullptr;
  fs::path folder;
  std::unique_ptr<PaintLog> window;
  std::unique_ptr<Image> spinner;
  std::shared_ptr<const Image> shared;
  std::unique_ptr<CacheCleaning> cleaning;
};

TEST_F(CacheClearing, CacheEmptiedCookiesKeptFolderSweptThenOneSuccessMessage) {
  headless::StoreCookie(L"sid=abc; path=/");
  headless::StoreCacheEntry(L"http://game.example/app.js");
  headless::StoreCacheEntry(L"http://game.example/logo.png");
  std::ofstream(folder / "entry.bin") << "x";
  fs::create_directories(folder / "sub");
  std::ofstream(folder / "sub" / "desktop.ini") << "x";
  std::ofstream(folder / "sub" / "entry2.bin") << "x";
  const int clearsBefore = headless::CacheClears();

  Make(CacheCleanerSteps::Platform());  // the real steps, the full second of waiting included
  ASSERT_TRUE(cleaning->Start());
  EXPECT_TRUE(cleaning->IsCleaning());
  ASSERT_TRUE(PumpUntil(*desk, [&] { return !desk->messageBoxes.empty(); }));
  EXPECT_FALSE(cleaning->IsCleaning());
  ASSERT_EQ(desk->messageBoxes.size(), 1u);
  const auto& box = desk->messageBoxes[0];
  EXPECT_EQ(box.text, L"清除缓存成功");
  EXPECT_EQ(box.caption, L"清除提示");
  EXPECT_EQ(box.type, MB_OK);
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(headless::CacheClears(), clearsBefore + 1);
  EXPECT_TRUE(headless::CacheEntries().empty());
  EXPECT_EQ(headless::Cookies(), std::vector<std::wstring>{L"sid=abc; path=/"});
  EXPECT_FALSE(fs::exists(folder / "entry.bin"));
  EXPECT_FALSE(fs::exists(folder / "sub" / "entry2.bin"));
  // The folder sweep leaves desktop.ini in place while removing its sibling entry2.bin.
  EXPECT_TRUE(fs::exists(folder / "sub" / "desktop.ini"));
  // Over: the next click clears again.
  EXPECT_TRUE(cleaning->Start());
  ASSERT_TRUE(PumpUntil(*desk, [&] { return desk->messageBoxes.size() == 2; }));
}

TEST_F(CacheClearing, ClicksDuringAClearingAreIgnored) {
  // The browsers take their time to report: the clearing is surely under way meanwhile.
  std::function<void(bool)> browserDone;
  CacheCleanerSteps steps = Quick();
  // The browser step keeps its callback instead of calling it, so the clearing cannot finish until
  // the test calls browserDone.
  steps.clearBrowserCache = [&](std::function<void(bool)> done) { browserDone = std::move(done); };
  Make(steps);
  ASSERT_TRUE(cleaning->Start());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(cleaning->Start());
  ASSERT_TRUE(PumpUntil(*desk, [&] { return browserDone != nullptr; }));
  EXPECT_TRUE(cleaning->IsCleaning());
  EXPECT_FALSE(cleaning->Start());
  browserDone(true);
  ASSERT_TRUE(PumpUntil(*desk, [&] { return !cleaning->IsCleaning() && !desk->messageBoxes.empty(); }));
  // Pumping on for 300 ms gives any second report time to appear before the single box is checked.
  PumpFor(*desk, 300);
  EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"清除缓存成功"});
}

TEST_F(CacheClearing, FailedMemoryStepIsToldAndTheClearingGoesOn) {
  CacheCleanerSteps steps = Quick();
  // A failing memory step yields its own failure box first; the later steps still run, as the
  // emptied cache entries show.
  steps.trimMemory = [] { return false; };
  Make(steps);
  headless::StoreCacheEntry(L"http://game.example/app.js");
  ASSERT_TRUE(cleaning->Start());
  ASSERT_TRUE(PumpUntil(*desk, [&] { return desk->messageBoxes.size() == 2; }));
  EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"清除失败", L"清除缓存成功"}));
  EXPECT_EQ(desk->messageBoxes[0].type, MB_OK);
  EXPECT_EQ(desk->messageBoxes[0].owner, nullptr);
  EXPECT_TRUE(headless::CacheEntries().empty());
}

TEST_F(CacheClearing, SpinnerRunsOnTheButtonThenTheButtonIsRepainted) {
  Make(Quick());
  ASSERT_TRUE(cleaning->Start());
  // The click itself repaints the button (its cleaning picture).
  ASSERT_TRUE(PumpUntil(*desk, [&] { return window->Painted(kClearCacheButton); }));
  ASSERT_TRUE(PumpUntil(*desk, [&] { return SpinnerShown(); }));
  window->painted.clear();
  // Once the clearing is over the spinner finishes its pass and hands the button back.
  ASSERT_TRUE(PumpUntil(*desk, [&] { return window->Painted(kClearCacheButton); }));
  EXPECT_FALSE(cleaning->IsCleaning());
}

TEST_F(CacheClearing, StopCutsTheSpinnerOffAndTheClearingStillReports) {
  CacheCleanerSteps steps = Quick();
  // A 400 ms settle keeps the clearing under way long after Stop, so the report below comes from a
  // clearing that Stop did not end.
  steps.settleMs = 400;
  Make(steps);
  ASSERT_TRUE(cleaning->Start());
  ASSERT_TRUE(PumpUntil(*desk, [&] { return SpinnerShown(); }));
  cleaning->Stop();
  desk->Pump();
  // Presents are counted once Stop took effect; none may follow during the next 400 ms.
  const int presents = desk->View(window->m_hWnd)->presents;
  window->painted.clear();
  PumpFor(*desk, 400);  // five spinner periods
  EXPECT_EQ(desk->View(window->m_hWnd)->presents, presents);
  EXPECT_TRUE(window->painted.empty());
  EXPECT_FALSE(cleaning->Start());  // a closing window starts nothing
  // The window goes; the clearing under way finishes and says so.
  window.reset();
  ASSERT_TRUE(PumpUntil(*desk, [&] { return !desk->messageBoxes.empty(); }));
  EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"清除缓存成功"});
}

}  // namespace
