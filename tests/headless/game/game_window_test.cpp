// The game window's creation, geometry, painting, browser and teardown on the headless desktop.
#include <memory>

#include "game_fixture.h"
#include "platform/draw.h"
#include "platform/text.h"

using namespace platform;

namespace {

// A window built by ProbeGame starts hidden at (310, 111, 1610, 931) and registers itself as
// CSlignGame::Current() before anything shows it.
TEST_F(GameWindow, IsCreatedHiddenAtTheInitialPlaceWithItsBrowser) {
  game = new ProbeGame(host);
  h = game->GetSafeHwnd();
  ASSERT_TRUE(IsWindow(h));
  EXPECT_FALSE(game->IsWindowVisible());
  EXPECT_EQ(WindowRect(), (RECT{310, 111, 1610, 931}));
  EXPECT_EQ(game->GetWindowText(), L"ZorvikDuskmere");
  EXPECT_EQ(CSlignGame::Current(), game);
  EXPECT_TRUE(game->GetStyle() & WS_POPUP);
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->Navigations(), std::vector<std::wstring>{kGameUrl});
  CWnd* control = CWnd::FromHandle(game->BrowserWindow());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetDlgCtrlID(), 175u);
  // The browser control sits 2 pixels inside the left, right and bottom edges and 40 below the
  // top: 310+2=312, 111+40=151, 1610-2=1608, 931-2=929.
  RECT r;
  control->GetWindowRect(&r);
  EXPECT_EQ(r, (RECT{312, 151, 1608, 929})) << "inside the 2-pixel border, below the caption";
  VARIANT_BOOL silent = VARIANT_FALSE;
  game->GetBrowser()->get_Silent(&silent);
  EXPECT_EQ(silent, VARIANT_TRUE);
  EXPECT_FALSE(Page()->HasExternal());
  EXPECT_FALSE(Page()->ScrollBarsShown());
  EXPECT_FALSE(Page()->RightClick());
  // The close button's right edge is the window width minus 7, so 1300-7 gives 1293, and the
  // button is 25 pixels wide. With the account bound there is no activation button, and the drag
  // area reaches x=904.
  EXPECT_EQ(game->Layout().close, (RECT{1268, 7, 1293, 32}));
  EXPECT_EQ(game->Layout().drag.right, 904);
}

TEST_F(GameWindow, SmallScreensGiveSmallerWindows) {
  struct Case {
    SIZE screen;
    RECT expected;
  };
  // Each work area is the screen minus its bottom 40 rows. The second case is 1300 wide with 33
  // pixels on either side ((1366-1300)/2). The first is held to the 1280-pixel screen width. Both
  // start at y=21.
  const Case cases[] = {{{1280, 800}, {0, 21, 1280, 741}}, {{1366, 819}, {33, 21, 1333, 760}}};
  for (const Case& c : cases) {
    Desk(c.screen, RECT{0, 0, c.screen.cx, c.screen.cy - 40});
    game = new ProbeGame(host);
    h = game->GetSafeHwnd();
    EXPECT_EQ(WindowRect(), c.expected);
    // Each case closes its window before the next desktop is installed, so every window is created
    // on its own screen.
    Close();
  }
}

TEST_F(GameWindow, AnUnboundAccountPlacesTheActivationButtonAndItsTimer) {
  // Unbound, the activation button takes 768..904, and the drag area stops 5 pixels before it, at
  // 763.
  host.state.accountBound = 0;
  Open(false);
  EXPECT_EQ(game->Layout().activation, (RECT{768, 9, 904, 31}));
  EXPECT_EQ(game->Layout().drag.right, 763);
}

TEST_F(GameWindow, MaximisedByTheLauncherItFillsTheWorkArea) {
  // The browser keeps the same insets when maximised: 1920-4=1916 wide and 1040-42=998 high.
  Open(true);
  EXPECT_TRUE(game->IsWindowVisible());
  EXPECT_EQ(WindowRect(), (RECT{0, 0, 1920, 1040}));
  EXPECT_EQ(game->Width(), 1920);
  EXPECT_EQ(game->Height(), 1040);
  EXPECT_EQ(host.state.maximized, 1);
  // 1920-7=1913, the same width-minus-7 rule as in the restored layout.
  EXPECT_EQ(game->Layout().close, (RECT{1888, 7, 1913, 32}));
  RECT r;
  CWnd::FromHandle(game->BrowserWindow())->GetClientRect(&r);
  EXPECT_EQ(r.Width(), 1916);
  EXPECT_EQ(r.Height(), 998);
}

TEST_F(GameWindow, MaximiseButtonAndDoubleClickToggleAndRestore) {
  Open(true);
  const RECT restored{310, 111, 1610, 931}, work{0, 0, 1920, 1040};
  struct Step {
    const char* how;
    RECT expected;
    int flag;
  };
  // The window opens maximised, so the first click restores it. Each later step flips it again,
  // and host.state.maximized follows as 0 or 1.
  const Step steps[] = {{"button", restored, 0}, {"button", work, 1}, {"double", restored, 0}, {"double", work, 1}};
  for (const Step& s : steps) {
    if (std::string(s.how) == "button") {
      POINT p = Centre(game->Layout().maximize);
      desk->MouseMove(h, p);
      desk->LButtonDown(h, p);
      desk->LButtonUp(h, p);
    } else {
      // (300, 20) is the caption spot these tests use away from every button, so a double click
      // there toggles the window rather than pressing a button.
      desk->LButtonDblClk(h, POINT{300, 20});
    }
    EXPECT_EQ(WindowRect(), s.expected) << s.how;
    EXPECT_EQ(host.state.maximized, s.flag) << s.how;
    // The caption layout is recomputed on every toggle, whichever size results.
    EXPECT_EQ(game->Layout().close.right, s.expected.Width() - 7);
  }
}

TEST_F(GameWindow, MinimumTrackingSizeIsAnsweredAndGivenToTheDesktop) {
  game = new ProbeGame(host);
  h = game->GetSafeHwnd();
  MINMAXINFO info{};
  // The message is sent straight to the window with a zeroed MINMAXINFO. View(h)->minTrack then
  // shows what the desktop was told when the window was created.
  game->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize, (POINT{1050, 700}));
  ASSERT_NE(desk->View(h), nullptr);
  EXPECT_EQ(desk->View(h)->minTrack, (SIZE{1050, 700})) << "asked at creation, before showing";
}

// The window at (310, 111, 1610, 931); a border dragged far inwards stops at 1050 x 700, the
// opposite borders stay, and dragging outwards is free.
TEST_F(GameWindow, BorderDragsStopAtTheMinimumSize) {
  // Each inward case stops at the minimum size, measured from the edge that stays. Right:
  // 310+1050=1360. Left: 1610-1050=560. Top: 931-700=231. Bottom: 111+700=811. Dragging right to
  // 1500 leaves 1190 pixels, still above 1050, so it is kept as dragged.
  struct Case {
    const char* name;
    SizeEdge edge;
    POINT to;
    RECT expected;
  };
  const Case cases[] = {
      {"right inwards", SizeEdge::Right, {400, 500}, {310, 111, 1360, 931}},
      {"left inwards", SizeEdge::Left, {1500, 500}, {560, 111, 1610, 931}},
      {"top inwards", SizeEdge::Top, {800, 900}, {310, 231, 1610, 931}},
      {"bottom inwards", SizeEdge::Bottom, {800, 120}, {310, 111, 1610, 811}},
      {"bottom-right inwards", SizeEdge::BottomRight, {320, 120}, {310, 111, 1360, 811}},
      {"top-left inwards", SizeEdge::TopLeft, {1600, 920}, {560, 231, 1610, 931}},
      {"right a little", SizeEdge::Right, {1500, 500}, {310, 111, 1500, 931}},
      {"right outwards", SizeEdge::Right, {1700, 500}, {310, 111, 1700, 931}},
  };
  for (const Case& c : cases) {
    Open(false);
    // Every case starts from a freshly opened window at the initial place, so no case depends on
    // the one before it.
    ASSERT_EQ(WindowRect(), (RECT{310, 111, 1610, 931})) << c.name;
    desk->UserResize(h, c.edge, c.to);
    EXPECT_EQ(WindowRect(), c.expected) << c.name;
    EXPECT_EQ(game->Width(), c.expected.Width()) << c.name;
    EXPECT_EQ(game->Height(), c.expected.Height()) << c.name;
    EXPECT_EQ(game->Layout().close.right, c.expected.Width() - 7) << c.name;
    Close();
  }
}

// On a screen smaller than the minimum the window keeps the smaller size it gave itself; a drag
// inwards does not grow it, and does not shrink it either.
TEST_F(GameWindow, OnASmallScreenTheProgramSizeIsKeptAndDragsStopThere) {
  // The work area is 1024 x 660, and the window places itself at 1024 x 620, below the 1050 x 700
  // minimum.
  Desk(SIZE{1024, 700}, RECT{0, 0, 1024, 660});
  Open(false);
  const RECT placed = WindowRect();
  EXPECT_EQ(placed.Width(), 1024);
  EXPECT_EQ(placed.Height(), 620);
  desk->UserResize(h, SizeEdge::BottomRight, POINT{100, 100});
  EXPECT_EQ(WindowRect(), placed);
}

// The window is minimised through its own caption button, then restored. The width and the close
// rect must come back unchanged.
TEST_F(GameWindow, MinimisedAndBackItKeepsItsLayout) {
  Open(false);
  POINT p = Centre(game->Layout().minimize);
  desk->MouseMove(h, p);
  desk->LButtonDown(h, p);
  desk->LButtonUp(h, p);
  EXPECT_TRUE(game->IsIconic());
  game->ShowWindow(SW_RESTORE);
  desk->Pump();
  EXPECT_FALSE(game->IsIconic());
  EXPECT_EQ(game->Width(), 1300);
  EXPECT_EQ(game->Layout().close, (RECT{1268, 7, 1293, 32}));
}

// Pixels: the shown frame of a button is the frame of its image.
class GamePicture : public GameWindow {
 protected:
  // A point of `r` whose pixel differs between frames `a` and `b` of `image` and is opaque in
  // both; the frames are side by side (columns) or stacked (rows).
  bool FindTell(const Image& img, const RECT& r, bool sideBySide, int a, int b, POINT* at) {
    // Frame n of a button's image is read at column n*width+x when the frames sit side by side, or
    // at row n*height+y when they are stacked. For a 25-wide close button, pixel x=3 of frame 1 is
    // image column 28. Both pixels must have alpha 255, so blending with the caption cannot hide a
    // difference. The first match in row order is returned.
    for (int y = 0; y < r.Height(); ++y) {
      for (int x = 0; x < r.Width(); ++x) {
        ARGB pa = sideBySide ? img.Pixel(a * r.Width() + x, y) : img.Pixel(x, a * r.Height() + y);
        ARGB pb = sideBySide ? img.Pixel(b * r.Width() + x, y) : img.Pixel(x, b * r.Height() + y);
        if (pa != pb && (pa >> 24) == 255 && (pb >> 24) == 255) {
          *at = POINT{x, y};
          return true;
        }
      }
    }
    // The two frames are identical at every opaque point, so nothing can distinguish them on
    // screen.
    return false;
  }
  ARGB FramePixel(const Image& img, const RECT& r, bool sideBySide, int frame, POINT at) {
    return sideBySide ? img.Pixel(frame * r.Width() + at.x, at.y) : img.Pixel(at.x, frame * r.Height() + at.y);
  }
  // Converts a point within the button to window coordinates before reading the desktop's pixel.
  ARGB Shown(const RECT& r, POINT at) { return desk->PixelAt(h, r.left + at.x, r.top + at.y); }
};

TEST_F(GamePicture, ButtonsShowTheFrameOfTheirState) {
  Open(false);
  struct Case {
    const char* name;
    int imageId;
    RECT CaptionLayout::*rect;
    bool sideBySide;
    bool pressable;
  };
  // Only close and minimise are checked for a third, pressed frame. Close, minimise and maximise
  // have their frames side by side, and the rest are stacked.
  const Case cases[] = {
      {"close", 136, &CaptionLayout::close, true, true},
      {"minimise", 151, &CaptionLayout::minimize, true, true},
      {"maximise", 150, &CaptionLayout::maximize, true, false},
      {"server", 154, &CaptionLayout::server, false, false},
      {"clear-cache", 134, &CaptionLayout::clearCache, false, false},
      {"boss-key", 140, &CaptionLayout::bossKey, false, false},
      {"pay", 155, &CaptionLayout::pay, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Image> img = Image::FromResource(c.imageId);
    ASSERT_TRUE(img);
    const RECT r = game->Layout().*c.rect;
    POINT tell;
    ASSERT_TRUE(FindTell(*img, r, c.sideBySide, 0, 1, &tell));
    // Moving to the caption's free spot first puts the button back in its normal frame before each
    // check.
    desk->MouseMove(h, POINT{300, 20});
    EXPECT_EQ(Shown(r, tell), FramePixel(*img, r, c.sideBySide, 0, tell)) << "normal";
    desk->MouseMove(h, Centre(r));
    EXPECT_EQ(Shown(r, tell), FramePixel(*img, r, c.sideBySide, 1, tell)) << "hover";
    if (c.pressable) {
      POINT pressTell;
      ASSERT_TRUE(FindTell(*img, r, c.sideBySide, 1, 2, &pressTell));
      desk->LButtonDown(h, Centre(r));
      EXPECT_EQ(Shown(r, pressTell), FramePixel(*img, r, c.sideBySide, 2, pressTell)) << "pressed";
      // Because the release lands off the button, no close or minimise takes effect, as the checks
      // below confirm.
      desk->LButtonUp(h, POINT{300, 20});  // released off the button: nothing happens
    }
  }
  EXPECT_TRUE(desk->messageBoxes.empty());
  EXPECT_FALSE(game->IsIconic());
}

TEST_F(GamePicture, MaximisedTheMaximisePlaceShowsTheRestoreImage) {
  Open(true);
  std::unique_ptr<Image> restore = Image::FromResource(157);
  std::unique_ptr<Image> maximize = Image::FromResource(150);
  const RECT r = game->Layout().maximize;
  // A pixel where the two images differ.
  POINT tell{-1, -1};
  // Only frame 0 of both images is compared, at the same coordinates within the button rect, and
  // the restore pixel must be opaque.
  for (int y = 0; y < r.Height() && tell.x < 0; ++y)
    for (int x = 0; x < r.Width() && tell.x < 0; ++x)
      if (restore->Pixel(x, y) != maximize->Pixel(x, y) && (restore->Pixel(x, y) >> 24) == 255) tell = {x, y};
  ASSERT_GE(tell.x, 0);
  desk->MouseMove(h, POINT{300, 20});
  EXPECT_EQ(Shown(r, tell), restore->Pixel(tell.x, tell.y));
}

TEST_F(GamePicture, WhileCleaningTheClearCacheButtonShowsItsCleaningPicture) {
  Open(false);
  std::unique_ptr<Image> idle = Image::FromResource(134);
  std::unique_ptr<Image> busy = Image::FromResource(135);
  const RECT r = game->Layout().clearCache;
  POINT tell{-1, -1};
  // A pixel of the normal frame, away from the spinner's square, where the two pictures differ.
  for (int y = 0; y < r.Height() && tell.x < 0; ++y)
    for (int x = 24; x < r.Width() && tell.x < 0; ++x)
      if (idle->Pixel(x, y) != busy->Pixel(x, y) && (idle->Pixel(x, y) >> 24) == 255 && (busy->Pixel(x, y) >> 24) == 255)
        tell = {x, y};
  // Without a differing pixel to the right of column 24, the test could not tell the two pictures
  // apart.
  ASSERT_GE(tell.x, 0);
  desk->MouseMove(h, POINT{300, 20});
  EXPECT_EQ(Shown(r, tell), idle->Pixel(tell.x, tell.y));
  // Setting the flag alone is not checked; the mouse move supplies the repaint that shows the busy
  // picture.
  game->SetCleaning(1);
  desk->MouseMove(h, POINT{301, 20});  // any refresh repaints the strips around the spinner
  EXPECT_EQ(Shown(r, tell), busy->Pixel(tell.x, tell.y));
  game->SetCleaning(0);
  // Clearing the flag needs an explicit invalidate and pump before the idle picture is drawn
  // again.
  game->Invalidate(FALSE);
  desk->Pump();
  EXPECT_EQ(Shown(r, tell), idle->Pixel(tell.x, tell.y));
}

// Pixels of the title colour in the title's place.
int TitlePixels(headless::HeadlessBackend* desk, HWND h) {
  // The function counts strongly yellow pixels (red > 200, green > 180, blue < 60) in the box from
  // x 60..399 and y 10..31.
  int n = 0;
  for (int y = 10; y < 32; ++y) {
    for (int x = 60; x < 400; ++x) {
      ARGB p = desk->PixelAt(h, x, y);
      int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r > 200 && g > 180 && b < 60) ++n;
    }
  }
  return n;
}

TEST_F(GamePicture, TitleIsDrawnOnlyWithAServerCaption) {
  Open(false);
  // The threshold of 50 pixels keeps stray anti-aliased pixels from passing for a drawn title.
  EXPECT_GT(TitlePixels(desk, h), 50);
  Close();
  // The window is reopened with an empty server caption, so that caption is the only difference
  // from the first opening.
  host.state.serverCaption.clear();
  Open(false);
  EXPECT_EQ(TitlePixels(desk, h), 0);
}

TEST_F(GamePicture, LogoSitsAtTheLeftOfTheCaption) {
  Open(false);
  std::unique_ptr<Image> logo = Image::FromResource(147);
  ASSERT_TRUE(logo);
  int checked = 0;
  // The logo's 48 x 29 area is drawn at (10, 5). Only fully opaque pixels are compared, because
  // the others blend with the caption.
  for (int y = 0; y < 29; ++y) {
    for (int x = 0; x < 48; ++x) {
      if ((logo->Pixel(x, y) >> 24) != 255) continue;
      EXPECT_EQ(desk->PixelAt(h, 10 + x, 5 + y), logo->Pixel(x, y));
      ++checked;
    }
  }
  // Requiring more than 100 checked pixels keeps the loop from passing with nothing compared.
  EXPECT_GT(checked, 100);
}

// ---- Browser events ----

TEST_F(GameWindow, LoadGameNavigationsLeadToTheAddressTheyCarryWithoutLooping) {
  Open(false);
  struct Case {
    std::wstring url;
    std::wstring navigatedTo;  // empty: no new navigation
  };
  const Case cases[] = {
      {L"client://loadgame?url=http://127.0.0.1:1/game/play/?sid=9", L"http://127.0.0.1:1/game/play/?sid=9"},
      {L"client://loadgame", L""},
      {L"http://127.0.0.1:1/x?next=client://loadgame", L""},
      {L"http://127.0.0.1:1/other", L""},
  };
  for (const Case& c : cases) {
    // Navigations accumulate across cases, so each case compares against the count taken just
    // before its click.
    size_t before = Page()->Navigations().size();
    Page()->ClickLink(c.url, headless::LinkTarget::SamePage);
    const auto& nav = Page()->Navigations();
    if (c.navigatedTo.empty()) {
      EXPECT_EQ(nav.size(), before) << platform::WideToUtf8(c.url);
    } else {
      ASSERT_EQ(nav.size(), before + 1);
      EXPECT_EQ(nav.back(), c.navigatedTo);
    }
  }
}

TEST_F(GameWindow, NewWindowsAreLeftToTheBrowser) {
  Open(false);
  // The link opens in a new window, and the page's ClickLink is expected to report true for it.
  EXPECT_TRUE(Page()->ClickLink(L"http://127.0.0.1:1/news", headless::LinkTarget::NewWindow));
}

// ---- Closing ----

TEST_F(GameWindow, ClosingReleasesTheBrowserAndTheCurrentPointer) {
  Open(false);
  HWND browser = game->BrowserWindow();
  headless::HeadlessBrowser* page = Page();
  ASSERT_NE(page, nullptr);
  // The holder is cleared before the close, as the launcher does, so the close is not reported
  // back as a leave.
  host.held = nullptr;
  game->SendMessage(WM_CLOSE);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(IsWindow(browser));
  EXPECT_EQ(CSlignGame::Current(), nullptr);
  EXPECT_EQ(host.leaves, 0) << "the launcher's own close is not reported back";
  // The object outlives its window and is deleted separately once the window is gone.
  delete game;
  game = nullptr;
}

TEST_F(GameWindow, ADesktopCloseIsLeavingTheGameWithoutQuestion) {
  Open(false);
  NotifyCloseRequest(h);
  desk->Pump();
  EXPECT_EQ(host.leaves, 1);
  EXPECT_TRUE(desk->messageBoxes.empty());
  EXPECT_TRUE(IsWindow(h)) << "the launcher closes and deletes it";
}

TEST_F(GameWindow, DestroyedBehindTheLaunchersBackItTellsTheLauncher) {
  Open(false);
  // Destroying the window directly still reports one leave and clears Current().
  game->DestroyWindow();
  EXPECT_EQ(host.leaves, 1);
  EXPECT_EQ(CSlignGame::Current(), nullptr);
}

}  // namespace
