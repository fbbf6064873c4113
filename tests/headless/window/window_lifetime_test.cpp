// Windows that destroy and delete themselves from inside their own message handling, directly or
// through messages sent on the way, as pop-ups and the game window do: the platform must not
// touch the object after that (run under AddressSanitizer to see it).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/app.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/window.h"

using namespace platform;

namespace {

constexpr UINT kForward = WM_USER + 1;  // wParam: the window to send kKillTarget to
constexpr UINT kKillTarget = WM_USER + 2;
constexpr UINT kAsk = WM_USER + 3;  // the handler runs a message box, then goes on with itself

// How a window ends itself when its handler runs.
enum class Ending {
  None,
  DestroyThenDelete,  // the handler calls DestroyWindow(), then deletes the object
  DeleteOnly,         // the handler deletes the object; its window goes with it
  CloseItself,        // the handler sends itself WM_CLOSE (the default destroys the window)
};

class Doomed : public CWnd {
 public:
  explicit Doomed(int* deletions) : deletions_(deletions) {}
  ~Doomed() override { ++*deletions_; }

  Ending onCommand = Ending::None;
  Ending onTimer = Ending::None;
  Ending onClick = Ending::None;
  bool deleteInDestroy = false;       // OnDestroy deletes the object
  bool deleteInNcDestroy = false;     // the window procedure deletes it at WM_NCDESTROY
  bool deleteInPostNcDestroy = false; // the usual self-deleting window
  CWnd* takeDownOnKey = nullptr;      // PreTranslateMessage destroys and deletes this window
  bool* windowAfterBox = nullptr;     // kAsk: whether the window was still there after the box

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_NCDESTROY && deleteInNcDestroy) {
      delete this;
      return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (wParam == kForward) {
      // Another window's handling deletes this one before the call returns.
      ::platform::SendMessage(reinterpret_cast<HWND>(lParam), WM_COMMAND, kKillTarget,
                              reinterpret_cast<LPARAM>(this));
      return TRUE;
    }
    if (wParam == kKillTarget) {
      CWnd* victim = reinterpret_cast<CWnd*>(lParam);
      victim->DestroyWindow();
      delete victim;
      return TRUE;
    }
    if (wParam == kAsk) {
      MessageBox(nullptr, L"go on?", L"", MB_OKCANCEL);
      *windowAfterBox = IsWindow(m_hWnd) != FALSE;  // reads the object: it must still be there
      return TRUE;
    }
    End(onCommand);
    return TRUE;
  }
  void OnTimer(UINT_PTR) override { End(onTimer); }
  void OnLButtonDown(UINT, POINT) override { End(onClick); }
  void OnDestroy() override {
    if (deleteInDestroy) delete this;
  }
  void PostNcDestroy() override {
    if (deleteInPostNcDestroy) delete this;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && takeDownOnKey) {
      CWnd* victim = takeDownOnKey;
      takeDownOnKey = nullptr;
      victim->DestroyWindow();
      delete victim;  // this window, its child, goes with it
    }
    return FALSE;
  }

 private:
  void End(Ending how) {
    switch (how) {
      case Ending::None:
        break;
      case Ending::DestroyThenDelete:
        DestroyWindow();
        delete this;
        break;
      case Ending::DeleteOnly:
        delete this;
        break;
      case Ending::CloseItself:
        SendMessage(WM_CLOSE);
        break;
    }
  }
  int* deletions_;
};

struct Case {
  const char* what;
  std::function<void(Doomed&)> configure;
  // Makes the window end itself; `desk` drives the headless desktop.
  std::function<void(Doomed&, headless::HeadlessBackend& desk)> trigger;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class SelfDeletingWindow : public ::testing::TestWithParam<Case> {};

TEST_P(SelfDeletingWindow, IsGoneAndDeletedOnceWithoutBeingTouchedAgain) {
  const Case& c = GetParam();
  headless::HeadlessBackend& desk = headless::Install();
  int deletions = 0;
  auto* w = new Doomed(&deletions);
  ASSERT_TRUE(w->CreateEx(0, L"doomed", WS_POPUP | WS_VISIBLE, RECT{10, 10, 210, 110}, nullptr));
  const HWND h = w->m_hWnd;
  c.configure(*w);
  c.trigger(*w, desk);
  desk.Pump();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(CWnd::FromHandle(h), nullptr);
  EXPECT_EQ(deletions, 1);
  // Messages to the stale handle go nowhere.
  EXPECT_EQ(::platform::SendMessage(h, WM_COMMAND, 0, 0), 0);
  EXPECT_FALSE(::platform::PostMessage(h, WM_CLOSE));
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, SelfDeletingWindow,
    ::testing::Values(
        Case{"CloseDefaultDestroysAndPostNcDestroyDeletes",
             [](Doomed& w) { w.deleteInPostNcDestroy = true; },
             [](Doomed& w, headless::HeadlessBackend&) { w.SendMessage(WM_CLOSE); }},
        Case{"DesktopCloseRequestThroughSysCommand",
             [](Doomed& w) { w.deleteInPostNcDestroy = true; },
             [](Doomed& w, headless::HeadlessBackend&) { NotifyCloseRequest(w.m_hWnd); }},
        Case{"PostedCloseFromTheQueue",
             [](Doomed& w) { w.deleteInPostNcDestroy = true; },
             [](Doomed& w, headless::HeadlessBackend&) { w.PostMessage(WM_CLOSE); }},
        Case{"CommandHandlerDestroysThenDeletes",
             [](Doomed& w) { w.onCommand = Ending::DestroyThenDelete; },
             [](Doomed& w, headless::HeadlessBackend&) { w.SendMessage(WM_COMMAND, 7); }},
        Case{"TimerHandlerDeletesWithTheWindowStillUp",
             [](Doomed& w) {
               w.onTimer = Ending::DeleteOnly;
               w.SetTimer(3, 100);
             },
             [](Doomed&, headless::HeadlessBackend& desk) { desk.AdvanceTime(100); }},
        Case{"ClickHandlerSendsItselfClose",
             [](Doomed& w) {
               w.onClick = Ending::CloseItself;
               w.deleteInPostNcDestroy = true;
             },
             [](Doomed& w, headless::HeadlessBackend& desk) { desk.Click(w.m_hWnd, POINT{20, 20}); }},
        Case{"DeletedInItsOwnDestroyHandler",
             [](Doomed& w) { w.deleteInDestroy = true; },
             [](Doomed& w, headless::HeadlessBackend&) { w.SendMessage(WM_CLOSE); }},
        Case{"DeletedAtItsLastMessage",
             [](Doomed& w) { w.deleteInNcDestroy = true; },
             [](Doomed& w, headless::HeadlessBackend&) { w.SendMessage(WM_CLOSE); }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// A window's handler sends a message to another window whose handling destroys and deletes the
// first one (the access dialog's close request closes the launcher, which takes the dialog down).
TEST(NestedSendMessage, AnotherWindowDeletesTheSenderWhileItsHandlerRuns) {
  headless::Install();
  int deletions = 0;
  auto* sender = new Doomed(&deletions);
  ASSERT_TRUE(sender->CreateEx(0, L"sender", WS_POPUP, RECT{0, 0, 100, 100}, nullptr));
  int otherDeletions = 0;
  Doomed other(&otherDeletions);
  ASSERT_TRUE(other.CreateEx(0, L"other", WS_POPUP, RECT{0, 0, 100, 100}, nullptr));
  const HWND h = sender->m_hWnd;
  sender->SendMessage(WM_COMMAND, kForward, reinterpret_cast<LPARAM>(other.m_hWnd));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(deletions, 1);
  EXPECT_TRUE(IsWindow(other.m_hWnd));
  // The surviving window still works normally.
  other.onCommand = Ending::None;
  EXPECT_EQ(other.SendMessage(WM_COMMAND, 1), TRUE);
  other.DestroyWindow();
  EXPECT_EQ(otherDeletions, 0);
}

// A child's message filter takes its parent (and so itself) down and lets the message go on:
// the walk up to the parents must not read the child's bookkeeping afterwards.
TEST(NestedSendMessage, MessageFilterTakesItsOwnParentDown) {
  headless::HeadlessBackend& desk = headless::Install();
  int parentDeletions = 0, childDeletions = 0;
  auto* parent = new Doomed(&parentDeletions);
  ASSERT_TRUE(parent->CreateEx(0, L"parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr));
  auto* child = new Doomed(&childDeletions);
  child->deleteInPostNcDestroy = true;
  ASSERT_TRUE(child->CreateEx(0, L"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 60}, parent));
  child->takeDownOnKey = parent;
  const HWND parentHwnd = parent->m_hWnd, childHwnd = child->m_hWnd;
  desk.KeyDown(childHwnd, 'A');
  desk.Pump();
  EXPECT_FALSE(IsWindow(parentHwnd));
  EXPECT_FALSE(IsWindow(childHwnd));
  EXPECT_EQ(parentDeletions, 1);
  EXPECT_EQ(childDeletions, 1);
}

// Deleted by whatever runs in the nested loop of one of its own handlers (a message box's loop,
// a modal dialog's loop), as the launcher deletes the game window: the window goes at once, the
// object only when the handler has returned.
TEST(NestedLoop, ObjectDeletedInsideItsHandlersMessageBoxOutlivesTheHandler) {
  headless::HeadlessBackend& desk = headless::Install();
  int deletions = 0;
  bool windowAfterBox = true;
  auto* w = new Doomed(&deletions);
  ASSERT_TRUE(w->CreateEx(0, L"asker", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr));
  w->windowAfterBox = &windowAfterBox;
  const HWND h = w->m_hWnd;
  desk.whileBoxOpen.push_back([w, h, &deletions] {
    delete w;
    EXPECT_FALSE(IsWindow(h)) << "the window goes with the delete";
    EXPECT_EQ(deletions, 0) << "the object waits for its handler";
  });
  EXPECT_EQ(::platform::SendMessage(h, WM_COMMAND, kAsk, 0), TRUE);
  EXPECT_FALSE(windowAfterBox);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(CWnd::FromHandle(h), nullptr);
}

class CountedDialog : public CDialog {
 public:
  explicit CountedDialog(int* deletions) : CDialog(kTemplate, nullptr), deletions_(deletions) {}
  ~CountedDialog() override { ++*deletions_; }
  static constexpr int kTemplate = 9101;

 private:
  int* deletions_;
};

TEST(NestedLoop, DialogDeletedInsideItsOwnModalLoopAnswersCancel) {
  headless::HeadlessBackend& desk = headless::Install();
  RegisterDialogTemplate(CountedDialog::kTemplate, DialogTemplate{WS_POPUP, 120, 80});
  int deletions = 0;
  auto* dialog = new CountedDialog(&deletions);
  desk.onNestedLoop = [&desk, dialog] {
    CountedDialog* doomed = dialog;
    desk.onNestedLoop = nullptr;  // this hook is gone from here on
    delete doomed;
  };
  EXPECT_EQ(dialog->DoModal(), IDCANCEL);
  EXPECT_EQ(deletions, 1);
  desk.onNestedLoop = nullptr;
}

// A watch taken before a nested loop tells whether the object and its window are still there
// without reading the object.
TEST(NestedLoop, WatchSeesTheWindowAndTheObjectGo) {
  headless::Install();
  int deletions = 0;
  auto* w = new Doomed(&deletions);
  ASSERT_TRUE(w->CreateEx(0, L"watched", WS_POPUP, RECT{0, 0, 100, 100}, nullptr));
  const WindowWatch before(*w);
  EXPECT_TRUE(before.Alive());
  w->DestroyWindow();
  EXPECT_FALSE(before.Alive()) << "the window is gone, the object not";
  ASSERT_TRUE(w->CreateEx(0, L"again", WS_POPUP, RECT{0, 0, 100, 100}, nullptr));
  const WindowWatch again(*w);
  delete w;
  EXPECT_FALSE(again.Alive()) << "the object is gone";
  EXPECT_EQ(deletions, 1);
}

}  // namespace
