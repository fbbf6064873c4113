// The boss-key dialog run modally over a game-window stand-in, with a stand-in launcher that
// registers the boss key the way the launcher does. Each test scripts the player's actions, one
// per turn of the dialog's modal loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "bosskey/bosskey_dialog.h"
#include "bosskey/run_bosskey_dialog.h"
#include "launcher_host/client_messages.h"
#include "platform/headless.h"
#include "resources/resource_ids.h"
#include "shell/boss_key.h"

using namespace platform;

namespace {

// Run returns this when the steps ran out with the dialog still open. It is distinct from IDOK and
// IDCANCEL.
constexpr intptr_t kStillOpen = -5;
// Boss-key values hold modifiers above bit 16 and the key code in the low bits. As the tests use
// them, 1 is Shift, 2 Ctrl and 6 Ctrl+Alt; 90 is 'Z' and 121 is VK_F10.
constexpr int kCtrlAltZ = (6 << 16) | 90;
constexpr int kCtrlF10 = (2 << 16) | 121;

// The launcher's window: it counts boss-key presses.
class LauncherWindow : public CWnd {
 public:
  // The id of each hot-key message this window receives, so a test can see whether PressHotKey
  // reached the launcher.
  std::vector<UINT> hotKeys;
  void OnHotKey(UINT id, UINT modifiers, UINT vk) override {
    hotKeys.push_back(id);
    CWnd::OnHotKey(id, modifiers, vk);
  }
};

class StandInLauncher : public LauncherHost {
 public:
  LauncherWindow window;
  SharedLauncherState state;
  std::vector<int> replaced;  // every ReplaceBossKey call

  // Must run before Run. A boss key of -1 means none, and then nothing is registered.
  void Start(int bossKey, const std::wstring& name) {
    ASSERT_TRUE(window.CreateEx(0, L"launcher", WS_POPUP, RECT{0, 0, 100, 100}, nullptr));
    state.bossKey = bossKey;
    state.bossKeyName = name;
    if (bossKey != -1) {
      HotKeyRegistration r = ToHotKeyRegistration(bossKey);
      ASSERT_TRUE(RegisterHotKey(window.m_hWnd, kBossHotKeyId, r.modifiers, r.vk));
    }
  }
  // Unregisters before trying the new key, so a refused registration leaves no key registered at
  // all. It does not touch state, so the state changes the tests check come from the dialog.
  bool ReplaceBossKey(int value) override {
    replaced.push_back(value);
    UnregisterHotKey(window.m_hWnd, kBossHotKeyId);
    if (value == -1) return true;
    HotKeyRegistration r = ToHotKeyRegistration(value);
    return RegisterHotKey(window.m_hWnd, kBossHotKeyId, r.modifiers, r.vk) != FALSE;
  }
  SharedLauncherState& Shared() override { return state; }
  void OpenGame() override {}
  void LeaveGame() override {}
  void StartChat() override {}
  void ConfirmExit() override {}
  void AccessPageLoaded() override {}
  RECT AccessPageRect() const override { return {}; }
  HWND GameWindowHandle() const override { return nullptr; }
};

using Step = std::function<void(CBosskey&)>;

// A pixel of `image` in frame `frame` (frames stacked, `frameHeight` tall) that is opaque and
// differs from the same pixel of frame 0.
std::pair<POINT, ARGB> DistinctOpaquePixel(const Image& image, int frameHeight, int frame) {
  // Scans only the rows of the given frame, comparing each pixel with the same pixel of frame 0.
  // It returns the first match in row order, or {-1,-1} when none exists.
  for (int y = 0; y < frameHeight; ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const ARGB p = image.Pixel(x, frame * frameHeight + y);
      if ((p >> 24) == 0xFF && p != image.Pixel(x, y)) return {POINT{x, y}, p};
    }
  }
  return {POINT{-1, -1}, 0};
}

// Ignores alpha: each colour channel must be at least 0xE0.
bool NearWhite(ARGB p) { return ((p >> 16) & 0xFF) >= 0xE0 && ((p >> 8) & 0xFF) >= 0xE0 && (p & 0xFF) >= 0xE0; }

class BossKeyDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    desk = &headless::Install();
    ASSERT_TRUE(game.CreateEx(0, L"game", WS_POPUP | WS_VISIBLE, RECT{200, 150, 1200, 850}, nullptr));
  }
  // Clears the hook first so no stale lambda outlives the test's objects.
  void TearDown() override {
    desk->onNestedLoop = nullptr;
    game.DestroyWindow();
    launcher.window.DestroyWindow();
  }

  // Runs the dialog modally; one step per turn of its loop. The answer is its result, or
  // kStillOpen when it was still open after the last step.
  intptr_t Run(std::vector<Step> steps) {
    CBosskey dlg(launcher, &game);
    size_t next = 0;
    // One step runs per turn of the modal loop. After the last step the dialog is ended with
    // kStillOpen, so a test whose steps never close it still returns.
    desk->onNestedLoop = [&] {
      if (next < steps.size()) {
        steps[next++](dlg);
      } else {
        dlg.EndDialog(kStillOpen);
      }
    };
    const intptr_t result = dlg.DoModal();
    desk->onNestedLoop = nullptr;
    // Kept so a test can check that the window is gone after DoModal.
    dialogHwnd = dlg.m_hWnd;
    return result;
  }

  void Type(CBosskey& d, std::initializer_list<UINT> keys) {
    HWND c = d.HotKeyControl().m_hWnd;
    for (UINT k : keys) desk->KeyDown(c, k);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) desk->KeyUp(c, *it);
  }
  Step TypeStep(std::initializer_list<UINT> keys) {
    // The list is copied because its backing array does not outlive this call, but the step runs
    // later inside the loop. Keys go down in order and come up in reverse.
    std::vector<UINT> k(keys);
    return [this, k](CBosskey& d) {
      HWND c = d.HotKeyControl().m_hWnd;
      for (UINT v : k) desk->KeyDown(c, v);
      for (auto it = k.rbegin(); it != k.rend(); ++it) desk->KeyUp(c, *it);
    };
  }
  Step ClickOk() {
    // A point inside the OK button. In the drag test this point starts no drag.
    return [this](CBosskey& d) { desk->Click(d.m_hWnd, POINT{260, 83}); };
  }

  headless::HeadlessBackend* desk = nullptr;
  StandInLauncher launcher;
  CWnd game;
  HWND dialogHwnd = nullptr;
};

}  // namespace

TEST_F(BossKeyDialog, OpensCentredOverTheGameWithTheCurrentKeyAndOkWithoutChangeKeepsIt) {
  launcher.Start(121, L"F10");
  bool checked = false;
  const intptr_t result = Run({
      [&](CBosskey& d) {
        RECT r;
        d.GetWindowRect(&r);
        // The game is 1000 x 700 at 200,150, so its centre is 700,500. The left edge is 700 -
        // 177.5, giving 522, and the top is 500 - 84.5, giving 415.
        EXPECT_EQ(r, (RECT{522, 415, 877, 584}));  // 355 x 169, centred over the game window
        EXPECT_EQ(d.HotKeyControl().GetDisplayText(), L"F10");
        // Low byte 0x79 is VK_F10 and the zero high byte means no modifiers.
        EXPECT_EQ(d.HotKeyControl().GetHotKey(), 0x0079u);
        EXPECT_EQ(GetFocus(), d.HotKeyControl().m_hWnd);
        EXPECT_EQ(desk->foreground, d.m_hWnd);
        EXPECT_EQ(d.HotKeyControl().GetDlgCtrlID(), IDC_BOSSKEY_HOTKEY);
        // The owner is disabled while the dialog is modal, and it is enabled again after the
        // dialog ends.
        EXPECT_FALSE(game.IsWindowEnabled());
        const headless::WindowView* v = desk->View(d.m_hWnd);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->info.owner, game.m_hWnd);
        checked = true;
      },
      ClickOk(),
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(result, IDOK);
  // OK without a change makes no ReplaceBossKey call.
  EXPECT_TRUE(launcher.replaced.empty());
  EXPECT_EQ(launcher.state.bossKey, 121);
  EXPECT_EQ(launcher.state.bossKeyName, L"F10");
  // Modifiers 0 with key 121 still reach the launcher, so the registration made by Start survives.
  EXPECT_TRUE(desk->PressHotKey(0, 121));  // still registered
  EXPECT_EQ(launcher.window.hotKeys, std::vector<UINT>{static_cast<UINT>(kBossHotKeyId)});
  EXPECT_FALSE(IsWindow(dialogHwnd));
  EXPECT_TRUE(game.IsWindowEnabled());
}

TEST_F(BossKeyDialog, ChosenCombinationReplacesTheRegistrationAndTheSharedState) {
  launcher.Start(121, L"F10");
  const intptr_t result = Run({TypeStep({VK_CONTROL, VK_MENU, 'Z'}),
                               [&](CBosskey& d) { EXPECT_EQ(d.HotKeyControl().GetDisplayText(), L"Ctrl + Alt + Z"); },
                               ClickOk()});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(launcher.replaced, std::vector<int>{kCtrlAltZ});
  EXPECT_EQ(launcher.state.bossKey, kCtrlAltZ);
  EXPECT_EQ(launcher.state.bossKeyName, L"Ctrl + Alt + Z");
  // The old F10 registration was dropped when the new key was registered.
  EXPECT_FALSE(desk->PressHotKey(0, 121));
  EXPECT_TRUE(desk->PressHotKey(MOD_CONTROL | MOD_ALT, 90));
  EXPECT_EQ(launcher.window.hotKeys.size(), 1u);
  EXPECT_TRUE(desk->messageBoxes.empty());
}

TEST_F(BossKeyDialog, RefusedRegistrationIsReportedAndTheDialogStaysOpenForAnotherTry) {
  launcher.Start(121, L"F10");
  // Makes registering Ctrl+Alt+Z fail.
  desk->takenHotKeys.insert({MOD_CONTROL | MOD_ALT, 90});
  const intptr_t first = Run({
      TypeStep({VK_CONTROL, VK_MENU, 'Z'}),
      ClickOk(),
      [&](CBosskey& d) {
        ASSERT_EQ(desk->messageBoxes.size(), 1u);
        EXPECT_EQ(desk->messageBoxes[0].text, L"注册热键失败");
        EXPECT_EQ(desk->messageBoxes[0].type & 0xF, MB_OK);
        EXPECT_TRUE(IsWindow(d.m_hWnd));
        EXPECT_TRUE(d.IsWindowVisible());
        // After a refusal the shared state keeps the old key.
        EXPECT_EQ(launcher.state.bossKey, 121);
        EXPECT_EQ(launcher.state.bossKeyName, L"F10");
        EXPECT_FALSE(desk->PressHotKey(0, 121));  // the old key is gone as well
      },
      // Another combination works.
      TypeStep({VK_CONTROL, VK_F10}),
      ClickOk(),
  });
  EXPECT_EQ(first, IDOK);
  // Two replace attempts, with no second message box, so only the first was refused.
  EXPECT_EQ(launcher.replaced, (std::vector<int>{kCtrlAltZ, kCtrlF10}));
  EXPECT_EQ(launcher.state.bossKey, kCtrlF10);
  EXPECT_EQ(launcher.state.bossKeyName, L"Ctrl + F10");
  EXPECT_EQ(desk->messageBoxes.size(), 1u);
  EXPECT_TRUE(desk->PressHotKey(MOD_CONTROL, 121));
}

TEST_F(BossKeyDialog, RefusedRegistrationLeavesTheStateWhenThePlayerGivesUp) {
  launcher.Start(121, L"F10");
  desk->takenHotKeys.insert({MOD_SHIFT, 'Q'});
  const intptr_t result = Run({TypeStep({VK_SHIFT, 'Q'}), ClickOk()});
  // The dialog stays open after the refusal until the steps run out, and the state keeps F10 even
  // though its registration is gone.
  EXPECT_EQ(result, kStillOpen);
  // Shift is 1 in the modifier bits.
  EXPECT_EQ(launcher.replaced, std::vector<int>{(1 << 16) | 'Q'});
  EXPECT_EQ(launcher.state.bossKey, 121);
  EXPECT_EQ(launcher.state.bossKeyName, L"F10");
  ASSERT_EQ(desk->messageBoxes.size(), 1u);
  EXPECT_EQ(desk->messageBoxes[0].text, L"注册热键失败");
}

TEST_F(BossKeyDialog, CloseButtonActsOnlyAfterTheMouseMovedOntoIt) {
  launcher.Start(121, L"F10");
  const intptr_t result = Run({
      [&](CBosskey& d) {
        // A press and release on the close button with no prior move neither closes the dialog nor
        // drags it.
        desk->LButtonDown(d.m_hWnd, POINT{350, 5});
        desk->LButtonUp(d.m_hWnd, POINT{350, 5});  // no move over it first
      },
      [&](CBosskey& d) {
        EXPECT_TRUE(IsWindow(d.m_hWnd));
        EXPECT_EQ(d.Buttons().close, 0);
        desk->MouseMove(d.m_hWnd, POINT{349, 4});
        // Moving onto the button sets its state to 1, and after that a release there ends the
        // dialog with IDCANCEL.
        EXPECT_EQ(d.Buttons().close, 1);
      },
      [&](CBosskey& d) { desk->LButtonUp(d.m_hWnd, POINT{349, 4}); },
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(launcher.replaced.empty());
  EXPECT_EQ(desk->moveDrags, 0);
}

TEST_F(BossKeyDialog, OkActsWithoutHover) {
  launcher.Start(121, L"F10");
  const intptr_t result = Run({TypeStep({VK_F9}), [&](CBosskey& d) {
                                 // The OK button's state is still 0, yet a release on it is taken.
                                 EXPECT_EQ(d.Buttons().ok, 0);
                                 desk->LButtonUp(d.m_hWnd, POINT{240, 74});
                               }});
  EXPECT_EQ(result, IDOK);
  // A plain F9 is stored with no modifier bits.
  EXPECT_EQ(launcher.state.bossKey, static_cast<int>(VK_F9));
  EXPECT_EQ(launcher.state.bossKeyName, L"F9");
}

TEST_F(BossKeyDialog, PressingOutsideTheButtonsDragsTheDialog) {
  launcher.Start(121, L"F10");
  // Presses on the buttons (350,5 and 260,83) start no drag, while others start one. 343,5 lies
  // just left of where the close image is drawn, at x 344.
  struct Case { POINT pt; int drags; } cases[] = {
      {{10, 10}, 1}, {{170, 140}, 1}, {{343, 5}, 1}, {{350, 5}, 0}, {{260, 83}, 0}, {{300, 83}, 1},
  };
  Run({[&](CBosskey& d) {
    for (const auto& c : cases) {
      const int before = desk->moveDrags;
      desk->LButtonDown(d.m_hWnd, c.pt);
      EXPECT_EQ(desk->moveDrags - before, c.drags) << c.pt.x << "," << c.pt.y;
    }
    // A press on the hot-key control goes to the control, not to the dialog.
    const int before = desk->moveDrags;
    // The press goes to the control's own window.
    desk->LButtonDown(d.HotKeyControl().m_hWnd, POINT{5, 5});
    EXPECT_EQ(desk->moveDrags, before);
  }});
}

TEST_F(BossKeyDialog, PictureShowsSkinHoverFramesAndTheWhiteLabel) {
  launcher.Start(121, L"F10");
  auto okImage = Image::FromResource(IDB_BOSSKEY_OK);
  auto closeImage = Image::FromResource(IDB_BOSSKEY_CLOSE);
  auto background = Image::FromResource(IDB_BOSSKEY_BACKGROUND);
  ASSERT_TRUE(okImage && closeImage && background);
  // OK frames are 21 rows tall and close frames 11. Frame 1 is compared with frame 0 so that a
  // hover change is visible at the chosen pixel.
  const auto [okAt, okHover] = DistinctOpaquePixel(*okImage, 21, 1);
  const auto [closeAt, closeHover] = DistinctOpaquePixel(*closeImage, 11, 1);
  ASSERT_GE(okAt.x, 0);
  ASSERT_GE(closeAt.x, 0);
  // The normal frame at those pixels, over the background.
  auto normal = [&](const Image& image, POINT at, POINT dialogAt) {
    const ARGB p = image.Pixel(at.x, at.y);
    // A fully transparent pixel shows the background. Any other pixel must be opaque, so no
    // blending can spoil an exact comparison.
    if (p == 0) return background->Pixel(dialogAt.x, dialogAt.y);
    EXPECT_EQ(p >> 24, 0xFFu) << "choose a pixel that is opaque or transparent in the normal frame";
    return p;
  };
  // The OK image is drawn at 239,73 in the dialog and the close image at 344,0.
  const ARGB okNormal = normal(*okImage, okAt, POINT{239 + okAt.x, 73 + okAt.y});
  const ARGB closeNormal = normal(*closeImage, closeAt, POINT{344 + closeAt.x, closeAt.y});
  ASSERT_NE(okNormal, okHover);
  ASSERT_NE(closeNormal, closeHover);
  Run({
      [&](CBosskey& d) {
        // Paints before any pixel is read.
        desk->Pump();
        const headless::WindowView* v = desk->View(d.m_hWnd);
        ASSERT_TRUE(v && v->picture);
        EXPECT_EQ(v->picture->Width(), 355);
        EXPECT_EQ(v->picture->Height(), 169);
        EXPECT_FALSE(v->layered);
        EXPECT_FALSE(d.UsesFallbackFont());
        // Normal frames.
        EXPECT_EQ(desk->PixelAt(d.m_hWnd, 239 + okAt.x, 73 + okAt.y), okNormal);
        EXPECT_EQ(desk->PixelAt(d.m_hWnd, 344 + closeAt.x, closeAt.y), closeNormal);
        // The background where nothing else is drawn.
        EXPECT_EQ(desk->PixelAt(d.m_hWnd, 20, 150) | 0xFF000000u, background->Pixel(20, 150) | 0xFF000000u);
        // The label: white text where the background has none.
        int white = 0, whiteInSkin = 0;
        // The label area, x 50 to 133 and y 73 to 92. More than 20 near-white pixels beyond those
        // already in the skin count as white text.
        for (int y = 73; y < 93; ++y) {
          for (int x = 50; x < 134; ++x) {
            white += NearWhite(desk->PixelAt(d.m_hWnd, x, y));
            whiteInSkin += NearWhite(background->Pixel(x, y));
          }
        }
        EXPECT_GT(white, whiteInSkin + 20);
        // The next turn checks the OK hover frame after the move.
        desk->MouseMove(d.m_hWnd, POINT{250, 80});
      },
      [&](CBosskey& d) {
        EXPECT_EQ(desk->PixelAt(d.m_hWnd, 239 + okAt.x, 73 + okAt.y), okHover);
        desk->MouseMove(d.m_hWnd, POINT{350, 5});
      },
      [&](CBosskey& d) {
        EXPECT_EQ(desk->PixelAt(d.m_hWnd, 344 + closeAt.x, closeAt.y), closeHover);
        EXPECT_EQ(desk->PixelAt(d.m_hWnd, 239 + okAt.x, 73 + okAt.y), okNormal);
        // 100,140 is on neither button, so the close button returns to its normal frame.
        desk->MouseMove(d.m_hWnd, POINT{100, 140});
      },
      [&](CBosskey& d) {
        EXPECT_EQ(desk->PixelAt(d.m_hWnd, 344 + closeAt.x, closeAt.y), closeNormal);
        d.EndDialog(IDCANCEL);
      },
  });
}

TEST_F(BossKeyDialog, WithoutABossKeyTheControlIsEmptyAndOkChangesNothing) {
  // -1 means no boss key, so Start registers nothing.
  launcher.Start(-1, L"无");
  const intptr_t result = Run({
      [&](CBosskey& d) {
        EXPECT_EQ(d.HotKeyControl().GetDisplayText(), L"无");
        EXPECT_EQ(d.HotKeyControl().GetHotKey(), 0u);
      },
      ClickOk(),
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(launcher.replaced.empty());
  EXPECT_EQ(launcher.state.bossKey, -1);
  EXPECT_TRUE(desk->messageBoxes.empty());
}

TEST_F(BossKeyDialog, ClearingTheKeyRemovesTheBossKey) {
  launcher.Start(121, L"F10");
  // Backspace clears the control, and OK then replaces the key with -1, which only unregisters.
  const intptr_t result = Run({TypeStep({VK_BACK}), ClickOk()});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(launcher.replaced, std::vector<int>{-1});
  EXPECT_EQ(launcher.state.bossKey, -1);
  EXPECT_EQ(launcher.state.bossKeyName, L"无");
  EXPECT_FALSE(desk->PressHotKey(0, 121));
}

TEST_F(BossKeyDialog, EntryPointRunsItModallyAndTakesItDown) {
  launcher.Start(121, L"F10");
  HWND seen = nullptr;
  int turns = 0;
  // The hook is set directly because RunBossKeyDialog makes its own dialog, found here as the
  // parent of the focused control. The keys are pressed without release, and the click on OK ends
  // the dialog within the one turn.
  desk->onNestedLoop = [&] {
    ++turns;
    CWnd* control = CWnd::FromHandle(GetFocus());
    ASSERT_NE(control, nullptr);
    CWnd* dialog = control->GetParent();
    ASSERT_NE(dialog, nullptr);
    seen = dialog->m_hWnd;
    desk->KeyDown(control->m_hWnd, VK_CONTROL);
    desk->KeyDown(control->m_hWnd, 'Z');
    desk->Click(seen, POINT{260, 83});
  };
  RunBossKeyDialog(&game, launcher);
  desk->onNestedLoop = nullptr;
  EXPECT_EQ(turns, 1);
  ASSERT_NE(seen, nullptr);
  EXPECT_FALSE(IsWindow(seen));
  // Ctrl is 2 in the modifier bits.
  EXPECT_EQ(launcher.state.bossKey, (2 << 16) | 'Z');
  EXPECT_EQ(launcher.state.bossKeyName, L"Ctrl + Z");
  EXPECT_TRUE(game.IsWindowEnabled());
}
