// The game window driven by pointer and keys: hover and press cases, tooltip, resize borders,
// keys, leaving the game.
#include "game_fixture.h"

using namespace platform;

namespace {

// A caption point on no button. Tests use it as the bare caption, as the drag area, and to move
// the pointer off a button.
constexpr POINT kBare{300, 20};

class GameInput : public GameWindow {
 protected:
  void SetUp() override {
    GameWindow::SetUp();
    // Opened unmaximised, so the borders and the drag area are active.
    Open(false);
  }
  // A move, then a press and a release at the rectangle's centre, as a user's click.
  void Click(const RECT& r) {
    POINT p = Centre(r);
    desk->MouseMove(h, p);
    desk->LButtonDown(h, p);
    desk->LButtonUp(h, p);
  }
  // Reads the tooltip state that the desktop keeps for the game window.
  const headless::TooltipView& Tip() { return desk->tooltips[h]; }
};

TEST_F(GameInput, LeavingAsksAndOnlyOkTellsTheLauncher) {
  struct Case {
    const char* button;
    RECT CaptionLayout::*rect;
    int answer;
    int leaves;
  };
  // Close and server both lead to the same question, and only IDOK tells the launcher to leave.
  const Case cases[] = {
      {"close", &CaptionLayout::close, IDCANCEL, 0},
      {"close", &CaptionLayout::close, IDOK, 1},
      {"server", &CaptionLayout::server, IDCANCEL, 0},
      {"server", &CaptionLayout::server, IDOK, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.answer == IDOK ? " OK" : " Cancel"));
    host.leaves = 0;
    desk->messageBoxes.clear();
    // The answer is queued before the click, so the message box takes it.
    desk->answers.push_back(c.answer);
    // Moving to the bare caption first resets the button state left over from the previous case.
    desk->MouseMove(h, kBare);
    Click(game->Layout().*c.rect);
    ASSERT_EQ(desk->messageBoxes.size(), 1u);
    const headless::MessageBoxCall& box = desk->messageBoxes[0];
    EXPECT_EQ(box.text, L"确定要退出当前正在玩的游戏吗？");
    EXPECT_EQ(box.caption, L"退出提示");
    EXPECT_EQ(box.type, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(host.leaves, c.leaves);
  }
}

TEST_F(GameInput, CloseActsOnlyWhenPressedAndReleasedOnIt) {
  const RECT close = game->Layout().close;
  desk->MouseMove(h, Centre(close));
  desk->LButtonDown(h, Centre(close));
  // 2 is the pressed state, and a release away from the button leaves it there.
  EXPECT_EQ(game->Buttons().close, 2);
  desk->LButtonUp(h, POINT{600, 400});  // released over the page
  EXPECT_TRUE(desk->messageBoxes.empty());
  EXPECT_EQ(game->Buttons().close, 2) << "stays pressed until another place is hovered";
  desk->MouseMove(h, kBare);
  EXPECT_EQ(game->Buttons().close, 0);
  // A release with no press before it does not open the exit question.
  desk->LButtonUp(h, Centre(close));  // a release without a press
  EXPECT_TRUE(desk->messageBoxes.empty());
}

TEST_F(GameInput, ButtonsWhoseWorkLivesElsewhereCallTheirCommandOnRelease) {
  desk->LButtonDown(h, Centre(game->Layout().pay));
  EXPECT_EQ(game->pay, 0) << "a press alone does nothing";
  // Each button's command hook runs once per full click. Activation is never clicked, so its count
  // stays 0.
  Click(game->Layout().pay);
  Click(game->Layout().clearCache);
  Click(game->Layout().bossKey);
  EXPECT_EQ(game->pay, 1);
  EXPECT_EQ(game->clearCache, 1);
  EXPECT_EQ(game->bossKey, 1);
  EXPECT_EQ(game->activation, 0);
}

TEST_F(GameInput, BossKeyTooltipShowsTheKeyNameAndStaysOverBareCaption) {
  struct Step {
    POINT at;
    bool visible;
    const wchar_t* text;
  };
  const RECT boss = game->Layout().bossKey;
  // The tooltip appears over the boss-key button, stays while the pointer crosses the bare
  // caption, hides over another button and returns over the boss key.
  const Step steps[] = {
      {kBare, false, L""},
      {Centre(boss), true, L"F10"},
      {kBare, true, L"F10"},  // bare caption keeps it
      {Centre(game->Layout().pay), false, L""},
      {Centre(boss), true, L"F10"},
  };
  for (const Step& s : steps) {
    desk->MouseMove(h, s.at);
    EXPECT_EQ(Tip().visible, s.visible) << s.at.x;
    EXPECT_EQ(game->Tooltip().Text(), s.text) << s.at.x;
    if (s.visible) {
      EXPECT_EQ(Tip().text, s.text) << "what the desktop shows";
    }
  }
  // WM_MOUSELEAVE hides the tooltip and clears its text, but leaves the boss-key button in state
  // 1.
  game->SendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(Tip().visible) << "leaving the window hides it";
  EXPECT_EQ(game->Tooltip().Text(), L"");
  EXPECT_EQ(game->Buttons().bossKey, 1) << "leaving does not reset the buttons";
}

TEST_F(GameInput, BordersShowSizeCursorsAndStartTheSizeLoop) {
  struct Case {
    POINT at;
    int cursor;
    SizeEdge edge;
  };
  using E = SizeEdge;
  // Edge points lie on the outer pixels of the unmaximised window (x from 0 to 1299, y from 0 to
  // 819), with corners a pixel in. Each diagonal corner gets the cursor matching its slant.
  const Case cases[] = {
      {{0, 400}, IDC_SIZEWE, E::Left},          {{1299, 400}, IDC_SIZEWE, E::Right},
      {{650, 1}, IDC_SIZENS, E::Top},           {{1, 1}, IDC_SIZENWSE, E::TopLeft},
      {{1298, 1}, IDC_SIZENESW, E::TopRight},   {{650, 819}, IDC_SIZENS, E::Bottom},
      {{1, 818}, IDC_SIZENESW, E::BottomLeft},  {{1298, 818}, IDC_SIZENWSE, E::BottomRight},
  };
  for (const Case& c : cases) {
    desk->MouseMove(h, c.at);
    EXPECT_EQ(desk->cursor, c.cursor) << c.at.x << "," << c.at.y;
    int drags = desk->resizeDrags;
    // Each press starts one resize loop and records its edge.
    desk->LButtonDown(h, c.at);
    desk->LButtonUp(h, c.at);
    EXPECT_EQ(desk->resizeDrags, drags + 1);
    EXPECT_EQ(desk->lastResizeEdge, c.edge);
  }
  desk->MouseMove(h, kBare);
  EXPECT_EQ(desk->cursor, IDC_ARROW);
}

TEST_F(GameInput, TheDragAreaMovesTheWindow) {
  int moves = desk->moveDrags;
  desk->LButtonDown(h, kBare);
  desk->LButtonUp(h, kBare);
  // One press on the bare caption starts one move loop; a press on a button starts none.
  EXPECT_EQ(desk->moveDrags, moves + 1);
  desk->LButtonDown(h, Centre(game->Layout().pay));
  EXPECT_EQ(desk->moveDrags, moves + 1) << "buttons are not the drag area";
}

TEST_F(GameInput, WhileMaximisedNeitherDragNorBordersActButCursorsChange) {
  // Maximised after opening, then pumped so the new state takes effect before the pointer moves.
  game->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  desk->Pump();
  int moves = desk->moveDrags, sizes = desk->resizeDrags;
  desk->LButtonDown(h, kBare);
  desk->LButtonUp(h, kBare);
  desk->MouseMove(h, POINT{0, 400});
  EXPECT_EQ(desk->cursor, IDC_SIZEWE);
  desk->LButtonDown(h, POINT{0, 400});
  desk->LButtonUp(h, POINT{0, 400});
  // Neither the press on the bare caption nor the one on the left edge started a loop, though the
  // edge still showed the size cursor.
  EXPECT_EQ(desk->moveDrags, moves);
  EXPECT_EQ(desk->resizeDrags, sizes);
}

TEST_F(GameInput, KeysBeforeThePage) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM key;
    bool ctrl;
    bool swallowed;
  };
  // PreTranslateMessage swallows Escape, Ctrl+C and Ctrl+X, and passes on F9, plain C, Ctrl+V and
  // A. Ctrl is held only for the cases marked ctrl.
  const Case cases[] = {
      {"Escape", WM_KEYDOWN, VK_ESCAPE, false, true},
      {"F9", WM_KEYDOWN, VK_F9, false, false},
      {"Ctrl+C", WM_KEYDOWN, 'C', true, true},
      {"Ctrl+X", WM_KEYDOWN, 'X', true, true},
      {"C", WM_KEYDOWN, 'C', false, false},
      {"Ctrl+V", WM_KEYDOWN, 'V', true, false},
      {"A", WM_KEYDOWN, 'A', false, false},
  };
  for (const Case& c : cases) {
    desk->SetKeyDown(VK_CONTROL, c.ctrl);
    // Addressed to the browser window, where keys typed into the page arrive.
    MSG msg{game->BrowserWindow(), c.message, c.key, 0};
    EXPECT_EQ(game->PreTranslateMessage(&msg) != FALSE, c.swallowed) << c.name;
  }
  // Ctrl is released so the system command below sees no held modifier.
  desk->SetKeyDown(VK_CONTROL, false);
  MSG minimize{h, WM_SYSCOMMAND, SC_MINIMIZE, 0};
  // A minimise system command is swallowed and leaves the window iconic.
  EXPECT_TRUE(game->PreTranslateMessage(&minimize));
  EXPECT_TRUE(game->IsIconic());
}

// What the desktop hands on to the page after the window's pre-translation.
TEST_F(GameInput, KeysTheDesktopHandsOnToThePage) {
  struct Case {
    const char* name;
    UINT key;
    bool ctrl;
    bool reachesPage;
  };
  // Escape stops at the window. Ctrl+C, Ctrl+X, F9, A and 0x25 (the left-arrow key code) reach the
  // page as one down and one up.
  const Case cases[] = {
      {"Escape", VK_ESCAPE, false, false}, {"F9", VK_F9, false, true},
      {"Ctrl+C", 'C', true, true},         {"Ctrl+X", 'X', true, true},
      {"A", 'A', false, true},             {"Left", 0x25, false, true},
  };
  using Sent = std::vector<std::pair<UINT, UINT>>;
  for (const Case& c : cases) {
    desk->SetKeyDown(VK_CONTROL, c.ctrl);
    desk->keysToPage.clear();
    desk->KeyDown(game->BrowserWindow(), c.key);
    desk->KeyUp(game->BrowserWindow(), c.key);
    // A key that reaches the page yields exactly its WM_KEYDOWN, then its WM_KEYUP; a key that
    // does not yields nothing.
    const Sent expected = c.reachesPage ? Sent{{WM_KEYDOWN, c.key}, {WM_KEYUP, c.key}} : Sent{};
    EXPECT_EQ(desk->keysToPage, expected) << c.name;
  }
  desk->SetKeyDown(VK_CONTROL, false);
}

// Only the keys the game window hands on (copy and cut) may act as the browser's own shortcuts:
// reload, print, find, open, a new window, back and Backspace go by the control's accelerators.
TEST_F(GameInput, OnlyCopyAndCutReachTheBrowsersAccelerators) {
  struct Case {
    const char* name;
    UINT key;
    bool ctrl;
    bool alt;
    bool toAccelerators;
  };
  const Case cases[] = {
      {"Ctrl+C", 'C', true, false, true},   {"Ctrl+X", 'X', true, false, true},
      {"F5", VK_F5, false, false, false},    {"Ctrl+P", 'P', true, false, false},
      {"Ctrl+F", 'F', true, false, false},   {"Ctrl+O", 'O', true, false, false},
      {"Ctrl+N", 'N', true, false, false},   {"Ctrl+L", 'L', true, false, false},
      {"Alt+Left", 0x25, false, true, false}, {"Backspace", VK_BACK, false, false, false},
      {"A", 'A', false, false, false},       {"Ctrl+V", 'V', true, false, false},
  };
  using Sent = std::vector<std::pair<UINT, UINT>>;
  for (const Case& c : cases) {
    desk->SetKeyDown(VK_CONTROL, c.ctrl);
    desk->keysToAccelerators.clear();
    desk->KeyDown(game->BrowserWindow(), c.key, c.alt);
    desk->KeyUp(game->BrowserWindow(), c.key, c.alt);
    // Alt turns the pair into system key messages, so Alt+Left would show up as WM_SYSKEYDOWN and
    // WM_SYSKEYUP if it got through.
    const UINT down = c.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, up = c.alt ? WM_SYSKEYUP : WM_KEYUP;
    const Sent expected = c.toAccelerators ? Sent{{down, c.key}, {up, c.key}} : Sent{};
    EXPECT_EQ(desk->keysToAccelerators, expected) << c.name;
  }
  desk->SetKeyDown(VK_CONTROL, false);
}

// The page hands the keys it does not use back to the window, as the GTK desktop's engine does:
// one press still reloads once, and every key reaches the window once.
TEST_F(GameInput, OnePressIsOneReload) {
  // Completes the game load pending since Open, so the counts below start from a settled page.
  ASSERT_TRUE(Page()->FinishNavigation());
  const std::size_t before = Page()->Navigations().size();
  desk->KeyDown(game->BrowserWindow(), VK_F9);
  desk->KeyUp(game->BrowserWindow(), VK_F9);
  EXPECT_EQ(Page()->Navigations().size(), before + 1);
  // Held down, each repeat reloads once more.
  desk->KeyDown(game->BrowserWindow(), VK_F9);
  // Two downs and one up: each down reloads, so the total rises by 2 more, to before + 3.
  desk->KeyDown(game->BrowserWindow(), VK_F9);
  desk->KeyUp(game->BrowserWindow(), VK_F9);
  EXPECT_EQ(Page()->Navigations().size(), before + 3);
}

TEST_F(GameInput, F9ReloadsTheGameUrlNotThePageShownNow) {
  ASSERT_TRUE(Page()->FinishNavigation());
  // A same-page link moves the page off the game address.
  Page()->ClickLink(L"http://127.0.0.1:1/game/elsewhere", headless::LinkTarget::SamePage);
  EXPECT_EQ(Page()->CurrentUrl(), L"http://127.0.0.1:1/game/elsewhere");
  desk->KeyDown(game->BrowserWindow(), VK_F9);
  // A key down alone reloads, and the reload targets kGameUrl rather than the current address,
  // leaving it pending.
  EXPECT_EQ(Page()->Navigations().back(), kGameUrl);
  EXPECT_EQ(Page()->PendingUrl(), kGameUrl);
}

}  // namespace
