// The page's own dialogs in a browser control: a silent control shows none of them and the page
// gets the answers of dismissed dialogs; otherwise they are shown.
#include <gtest/gtest.h>

#include <string>

#include "core/script_dialog.h"
#include "headless/browser_headless.h"
#include "platform/browser.h"
#include "platform/headless.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Destroys the browser control as its host window goes, before the base class handling runs, so
// the control is gone before its host.
class ControlHost : public CWnd {
 protected:
  void OnDestroy() override {
    DestroyBrowserControl(m_hWnd);
    CWnd::OnDestroy();
  }
};

// One page dialog, and the answer the page should get when a silent control dismisses it without
// showing it.
struct DialogCase {
  ScriptDialogKind kind;
  const wchar_t* message;
  // What the page gets from a silent control.
  bool confirmed;
  bool hasText;
};

const DialogCase kDialogs[] = {
    {ScriptDialogKind::Alert, L"alert", false, false},
    {ScriptDialogKind::Confirm, L"confirm", false, false},  // as Cancel
    {ScriptDialogKind::Prompt, L"prompt", false, false},    // null
    {ScriptDialogKind::LeavePage, L"leave", true, false},   // the navigation goes on
};

class BrowserDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    headless::InstallBrowserBackend();
    ASSERT_TRUE(frame.CreateEx(0, L"frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr));
    // Created inside the frame with control ID 174 and no event sink. It goes through the host
    // subclass so that its OnDestroy runs at teardown.
    ASSERT_TRUE(CreateBrowserControl(&host, L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, &frame, 174, nullptr));
    IUnknown* control = GetControlUnknown(&host);
    ASSERT_NE(control, nullptr);
    // The test keeps this reference and releases it in TearDown.
    ASSERT_EQ(control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&web)), S_OK);
    page = headless::Browser(host.m_hWnd);
    ASSERT_NE(page, nullptr);
  }
  // Releases the test's interface first. Destroying the frame then destroys the host child, whose
  // OnDestroy removes the control.
  void TearDown() override {
    if (web) web->Release();
    frame.DestroyWindow();
  }

  CWnd frame;
  ControlHost host;
  IWebBrowser2* web = nullptr;
  headless::HeadlessBrowser* page = nullptr;
};

TEST_F(BrowserDialogs, SilentControlShowsNoneAndAnswersAsDismissed) {
  ASSERT_EQ(web->put_Silent(VARIANT_TRUE), S_OK);
  for (const DialogCase& c : kDialogs) {
    // Turns the wide message into a narrow trace label; every message in kDialogs is plain ASCII.
    SCOPED_TRACE(std::string(c.message, c.message + wcslen(c.message)));
    auto outcome = page->ScriptDialog(c.kind, c.message, L"default");
    EXPECT_FALSE(outcome.shown);
    EXPECT_EQ(outcome.answer.confirmed, c.confirmed);
    EXPECT_EQ(outcome.answer.hasText, c.hasText);
  }
  EXPECT_TRUE(page->ShownDialogs().empty());
}

TEST_F(BrowserDialogs, ControlThatIsNotSilentShowsThem) {
  // False, true, false: only the two rounds that are not silent show a dialog, hence the count of
  // 2 below.
  for (VARIANT_BOOL silent : {VARIANT_FALSE, VARIANT_TRUE, VARIANT_FALSE}) {
    ASSERT_EQ(web->put_Silent(silent), S_OK);
    auto outcome = page->ScriptDialog(ScriptDialogKind::Confirm, L"sure?");
    EXPECT_EQ(outcome.shown, silent == VARIANT_FALSE);
  }
  EXPECT_EQ(page->ShownDialogs().size(), 2u);
  // A shown prompt answers with its default text, "abc" here.
  auto prompt = page->ScriptDialog(ScriptDialogKind::Prompt, L"name?", L"abc");
  EXPECT_TRUE(prompt.shown);
  EXPECT_TRUE(prompt.answer.hasText);
  EXPECT_EQ(prompt.answer.text, L"abc");
}

// The silent flag set through the dispatch interface (as the pop-ups set it) counts the same.
TEST_F(BrowserDialogs, SilentThroughTheDispatchPropertyCounts) {
  IDispatch* disp = nullptr;
  ASSERT_EQ(web->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp)), S_OK);
  VARIANT arg;
  arg.vt = VT_BOOL;
  arg.boolVal = VARIANT_TRUE;
  DISPID named = DISPID_PROPERTYPUT;
  // One argument, named DISPID_PROPERTYPUT, which is the form a property put needs.
  DISPPARAMS params{&arg, &named, 1, 1};
  EXPECT_EQ(disp->Invoke(DISPID_WEBBROWSER_SILENT, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                         nullptr),
            S_OK);
  disp->Release();
  EXPECT_FALSE(page->ScriptDialog(ScriptDialogKind::Alert, L"hi").shown);
}

}  // namespace
