// Placement of the pop-ups, their page addresses and the pay command's decision.
#include <gtest/gtest.h>

#include <string>

#include "popup_placement.h"

using namespace popups;

namespace {

// The expected offsets fit x = (w − 479) / 2 and y = (h − 287) / 2 in C++ integer division. For
// example, w 1001 gives 522 / 2 = 261, and w 400 gives −79 / 2 = −39. The pay pop-up sits at x = w
// − 400, with y fixed at 40.
TEST(PopupPlacement, ActivationCentredPayNearTopRight) {
  struct Case {
    int w, h;
    platform::POINT jihuo, pay;
  } cases[] = {
      {1000, 700, {260, 206}, {600, 40}},
      {1300, 820, {410, 266}, {900, 40}},
      {1280, 720, {400, 216}, {880, 40}},
      // Odd remainders truncate; a window narrower than the pop-up gives negative offsets that
      // truncate toward zero.
      {1001, 701, {261, 207}, {601, 40}},
      {400, 200, {-39, -43}, {0, 40}},
      {0, 0, {-239, -143}, {-400, 40}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JihuoPosition(c.w, c.h).x, c.jihuo.x) << c.w;
    EXPECT_EQ(JihuoPosition(c.w, c.h).y, c.jihuo.y) << c.h;
    EXPECT_EQ(PayPosition(c.w, c.h).x, c.pay.x) << c.w;
    EXPECT_EQ(PayPosition(c.w, c.h).y, c.pay.y) << c.h;
  }
}

TEST(PopupAddresses, ActivationPageAndDefaultPayPage) {
  // The activation page appends its fixed path and query straight after the host.
  EXPECT_EQ(JihuoPageAddress(L"http://op.example"), L"http://op.example/game/s/jihuo/?game=tvqn");
  struct Case {
    std::wstring host, address;
  } cases[] = {
      {L"http://pay.example", L"http://pay.example/?g=dkmr"},
      {L"http://pay.example/", L"http://pay.example/?g=dkmr"},
      {L"http://127.0.0.1:18080/pay/", L"http://127.0.0.1:18080/pay/?g=dkmr"},
  };
  // The default pay page adds "/?g=dkmr" to the host, inserting the slash only when the host does
  // not already end in one.
  for (const Case& c : cases) EXPECT_EQ(DefaultPayPageAddress(c.host), c.address);
}

// An open pop-up wins over any address. Otherwise only an http or https address, with the scheme
// matched in any case, makes a new pop-up. Anything else falls back to the default pay page,
// including an empty string or a host without a scheme.
TEST(PayDecision, OpenPopupEmptyAddressOrNewPopup) {
  struct Case {
    bool open;
    std::wstring url;
    PayAction action;
  } cases[] = {
      {true, L"http://pay.example/x", PayAction::Nothing},
      {true, L"", PayAction::Nothing},
      {false, L"", PayAction::OpenDefaultPayPage},
      {false, L"http://pay.example/x", PayAction::CreatePopup},
      {false, L"HTTPS://pay.example/x", PayAction::CreatePopup},
      // Not a web page: treated as no address.
      {false, L"file:///etc/passwd", PayAction::OpenDefaultPayPage},
      {false, L"javascript:alert(1)", PayAction::OpenDefaultPayPage},
      {false, L"pay.example/x", PayAction::OpenDefaultPayPage},
      {true, L"file:///etc/passwd", PayAction::Nothing},
  };
  for (const Case& c : cases) EXPECT_EQ(DecidePay(c.open, c.url), c.action) << c.open;
}

}  // namespace
