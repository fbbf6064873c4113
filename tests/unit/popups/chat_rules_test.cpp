// The chat window's plain rules: the title from the page's reports, the title bar's geometry, the
// close button's states and where each message goes before it is dispatched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_title_bar.h"
#include "service_title.h"

using namespace popups;
using namespace platform;

namespace {

// The opening title, used as the current title where the earlier title plays no part.
const std::wstring kStart = L"连接客服中...";

TEST(ServiceTitle, ReportsTurnIntoTitles) {
  struct Case {
    const char* name;
    std::wstring current;
    std::wstring payload;
    bool changed;
    std::wstring title;
    bool offline;
  } cases[] = {
      {"online", kStart, L"小暮|在线|", true, L"我正在和[小暮]聊天", false},
      {"online, more after the status", kStart, L"小暮|在线中|x|y", true, L"我正在和[小暮]聊天", false},
      {"undefined name, online", kStart, L"undefined|在线|", true, L"我正在和[客服不在线]聊天", false},
      {"undefined inside the name", kStart, L"agent_undefined_7|在线|", true, L"我正在和[客服不在线]聊天", false},
      {"Undefined in other letters is a name", kStart, L"Undefined|在线|", true, L"我正在和[Undefined]聊天", false},
      {"undefined name, offline", kStart, L"undefined|离线|", true, L"客服不在线[离线]", true},
      {"name and status without a second bar", kStart, L"小暮|在线", true, L"小暮[离线]", true},
      {"status holding 在线 after another word", kStart, L"小暮|不在线|", true, L"小暮[离线]", true},
      {"status with a space before 在线", kStart, L"小暮| 在线|", true, L"小暮[离线]", true},
      {"empty status", kStart, L"小暮||在线|", true, L"小暮[离线]", true},
      {"only a bar", kStart, L"|", true, L"[离线]", true},
      {"empty name, online", kStart, L"|在线|", true, L"我正在和[]聊天", false},
      {"the earlier title plays no part", L"我正在和[甲]聊天", L"乙|在线|", true, L"我正在和[乙]聊天", false},
      {"empty payload", L"我正在和[甲]聊天", L"", false, L"我正在和[甲]聊天", false},
      {"no bar", L"我正在和[甲]聊天", L"乙在线", false, L"我正在和[甲]聊天", false},
  };
  // By these cases, a payload without a bar leaves the title unchanged. Otherwise it is online
  // only when a second bar follows and the text between the first two bars starts with 在线:
  // "小暮|在线中|x|y" is online, but " 在线" or "不在线" is not. A name containing lowercase "undefined"
  // shows as 客服不在线. The title is 我正在和[name]聊天 when online and name[离线] when offline.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ServiceTitleUpdate u = ServiceTitleFromReport(c.current, c.payload);
    EXPECT_EQ(u.changed, c.changed);
    EXPECT_EQ(u.title, c.title);
    EXPECT_EQ(u.offline, c.offline);
  }
}

// The expected points equal (w - 831) / 2 and (h - 673) / 2 truncated. For example, 1001x674 gives
// 85 and 0, and 800x600 gives -15.5 and -36.5, which truncate to -15 and -36.
TEST(ChatTitleBar, PlaceAndCloseButton) {
  struct Case {
    int w, h;
    POINT at;
  } cases[] = {
      {1000, 700, {84, 13}},
      {1920, 1040, {544, 183}},
      {1001, 674, {85, 0}},
      // A game window smaller than the chat window: negative offsets truncate toward zero.
      {800, 600, {-15, -36}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChatWindowPosition(c.w, c.h), c.at) << c.w << "x" << c.h;
  }
  // Here the right edge is the first argument and the left edge lies the second argument's width
  // before it, so 30 gives 801; the top and bottom stay at 2 and 22.
  EXPECT_EQ(ChatCloseButtonRect(831, 40), (RECT{791, 2, 831, 22}));
  EXPECT_EQ(ChatCloseButtonRect(831, 30), (RECT{801, 2, 831, 22}));
  // Without the image the button keeps the strip's usual place.
  EXPECT_EQ(ChatCloseButtonRect(831, 0), (RECT{791, 2, 831, 22}));
  // The browser area starts below a 30-pixel strip, and its right and bottom edges are the 831 and
  // 673 that the position cases centre on.
  EXPECT_EQ(kChatBrowserRect, (RECT{0, 30, 831, 673}));
}

// One step of pointer input and what the button does.
enum Input { Move, Down, Up, Leave };
// One expected step: state is 0 for normal, 1 for hover and 2 for pressed, as the cases use them.
struct Step {
  Input input;
  bool inside;
  int state;  // afterwards
  bool redraw, drag, close;
};

// By these cases, a press counts only after hover, and a release inside while pressed closes.
// Moving out drops the state back to normal, a press outside asks for a drag, and redraw is set
// exactly when the state changes.
TEST(ChatCloseButton, FollowsThePointer) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"hover, press, release inside closes",
       {{Move, true, 1, true, false, false}, {Down, true, 2, true, false, false}, {Up, true, 0, true, false, true}}},
      {"press inside, release outside does not close",
       {{Move, true, 1, true, false, false},
        {Down, true, 2, true, false, false},
        {Move, false, 0, true, false, false},
        {Up, false, 0, false, false, false}}},
      {"moving inside keeps hover and pressed",
       {{Move, true, 1, true, false, false},
        {Move, true, 1, false, false, false},
        {Down, true, 2, true, false, false},
        {Move, true, 2, false, false, false}}},
      {"press outside drags",
       {{Move, false, 0, true, false, false}, {Down, false, 0, false, true, false}}},
      {"press inside without hover first changes nothing", {{Down, true, 0, false, false, false}}},
      {"leaving ends hover", {{Move, true, 1, true, false, false}, {Leave, false, 0, true, false, false}}},
      {"leaving in normal state draws nothing", {{Leave, false, 0, false, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChatCloseButton button;
    int i = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(i++);
      // Every Input value assigns e in the switch, so it is never read unset.
      ChatCloseButton::Effect e;
      switch (s.input) {
        case Move: e = button.MouseMove(s.inside); break;
        case Down: e = button.LButtonDown(s.inside); break;
        case Up: e = button.LButtonUp(s.inside); break;
        case Leave: e = button.MouseLeave(); break;
      }
      EXPECT_EQ(button.State(), s.state);
      EXPECT_EQ(e.redraw, s.redraw);
      EXPECT_EQ(e.drag, s.drag);
      EXPECT_EQ(e.close, s.close);
    }
  }
}

// Escape routes differently on down and up. Backspace skips the browser on down, up and char.
// Return goes to the browser and then Keep, even with Alt held. Only WM_SYSKEYDOWN with F4 gives
// ExitQuestion. Mouse and timer messages carrying 13 or 8 route like any other message.
TEST(ChatMessageRoute, InOrder) {
  struct Case {
    UINT message;
    WPARAM wParam;
    ChatKeyRoute route;
  } cases[] = {
      {WM_KEYDOWN, VK_ESCAPE, ChatKeyRoute::Keep},
      {WM_KEYUP, VK_ESCAPE, ChatKeyRoute::BrowserThenOn},
      {WM_KEYDOWN, VK_BACK, ChatKeyRoute::OnWithoutBrowser},
      {WM_KEYUP, VK_BACK, ChatKeyRoute::OnWithoutBrowser},
      {WM_CHAR, VK_BACK, ChatKeyRoute::OnWithoutBrowser},
      {WM_KEYDOWN, VK_RETURN, ChatKeyRoute::BrowserThenKeep},
      {WM_KEYUP, VK_RETURN, ChatKeyRoute::BrowserThenKeep},
      {WM_SYSKEYDOWN, VK_RETURN, ChatKeyRoute::BrowserThenKeep},
      {WM_SYSKEYDOWN, VK_F4, ChatKeyRoute::ExitQuestion},
      {WM_KEYDOWN, VK_F4, ChatKeyRoute::BrowserThenOn},
      {WM_SYSKEYUP, VK_F4, ChatKeyRoute::BrowserThenOn},
      {WM_KEYDOWN, 'A', ChatKeyRoute::BrowserThenOn},
      // Mouse flags and timer numbers that equal the two key codes are not keys.
      {WM_LBUTTONDOWN, 13, ChatKeyRoute::BrowserThenOn},
      {WM_MOUSEMOVE, 8, ChatKeyRoute::BrowserThenOn},
      {WM_TIMER, 13, ChatKeyRoute::BrowserThenOn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RouteChatMessage(c.message, c.wParam), c.route) << std::hex << c.message << " " << c.wParam;
  }
}

}  // namespace
