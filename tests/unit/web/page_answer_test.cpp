// What the page side of the real browser answers by itself must be what the bridge answers: the
// method names it resolves and the calls it answers without a round trip.
#include <gtest/gtest.h>

#include <optional>

#include "gtk/webext/sync_answer.h"
#include "platform/browser.h"
#include "platform/text.h"
#include "web/js_dispatch.h"

using namespace platform;

namespace {

// Method names and synchronous answers as UTF-8 text, the form the page side works with.
struct Profile {
  std::vector<std::string> methods;
  std::vector<webext::SyncAnswer> answers;
};

// The profile the bridge registers, in the page side's terms.
Profile RegisteredProfile() {
  IJSDispatch* noSink = nullptr;
  // A bridge with no sink is constructed before the profile is read. The variable is not used
  // otherwise.
  CJSDispatch registers(noSink);
  ExternalScriptProfile p = GetExternalScriptProfile();
  Profile out;
  for (const auto& m : p.methods) out.methods.push_back(WideToUtf8(m));
  for (const auto& a : p.answers) out.answers.push_back({WideToUtf8(a.method), WideToUtf8(a.keyword), WideToUtf8(a.answer)});
  return out;
}

class SilentSink : public IJSDispatch {
 public:
  int calls = 0;
  void OpenGame(std::wstring) override { ++calls; }
  void ShowIM(std::wstring) override { ++calls; }
  void closedBox() override { ++calls; }
  void openPay(std::wstring) override { ++calls; }
};

TEST(PageSide, ResolvesExactlyTheNamesTheBridgeResolves) {
  Profile profile = RegisteredProfile();
  CJSDispatch d(nullptr);
  for (const char* name : {"WD_JAPI", "wd_japi", "wD_jApI", "API_close", "API_CLOSE", "api_close", "WD_JAPIX",
                           "external", "getApiVersion", "", "APIclose"}) {
    std::wstring wide = Utf8ToWide(name);
    LPOLESTR names[1] = {wide.data()};
    DISPID id = 0;
    // A name counts as resolved by the bridge only when GetIDsOfNames returns S_OK. The page side
    // must agree name for name, including the near misses such as "WD_JAPIX" and "APIclose".
    bool bridge = d.GetIDsOfNames(IID_NULL, names, 1, 0, &id) == S_OK;
    EXPECT_EQ(webext::ResolveMethod(profile.methods, name) != nullptr, bridge) << name;
  }
}

TEST(PageSide, AnswersInThePageOnlyWhatTheBridgeWouldReturn) {
  Profile profile = RegisteredProfile();
  using Args = std::vector<webext::ScriptArg>;
  // A std::nullopt argument is a non-text value. It is sent to the bridge as the number 7 and is
  // expected to stop any page-side answer.
  const Args cases[] = {
      {"getApiVersion"},
      {"getApiVersion", "payload"},
      {"closedBoxgetApiVersion"},
      {"xgetApiVersionx", ""},
      {"a", "b", "getApiVersion"},
      {"getApiVersion", "b", "c"},
      {"getapiversion"},
      {"OpenGame", "getApiVersion"},
      {"openPay", "u"},
      {std::nullopt},
      {std::nullopt, "getApiVersion"},
      {"getApiVersion", std::nullopt},
      {},
  };
  for (const auto& args : cases) {
    std::string label;
    for (const auto& a : args) label += (a ? *a : std::string("<number>")) + ",";
    // The bridge's own answer to the same call.
    std::vector<VARIANT> lastFirst;
    // The arguments are pushed last-first, as a script engine passes them to Invoke.
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
      VARIANT v;
      if (*it) {
        v = BstrVariant(Utf8ToWide(**it));
      } else {  // a value that is no text: a number
        v.vt = VT_I4;
        v.lVal = 7;
      }
      lastFirst.push_back(v);
    }
    DISPPARAMS params{lastFirst.empty() ? nullptr : lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
    SilentSink sink;
    CJSDispatch d(&sink);
    VARIANT result;
    HRESULT hr = d.Invoke(1000, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    std::optional<std::string> bridgeAnswer;
    // The bridge has answered only when the call succeeds with a text result. That text is what
    // the page side must reproduce.
    if (hr == S_OK && result.vt == VT_BSTR) bridgeAnswer = WideToUtf8(BstrText(result.bstrVal));
    VariantClear(&result);
    for (auto& v : lastFirst) VariantClear(&v);

    // The page side is asked under both letter cases, because the bridge resolves the method name
    // regardless of case.
    for (const char* method : {"WD_JAPI", "wd_japi"}) {
      std::optional<std::string> page = webext::AnswerInPage(profile.answers, method, args);
      EXPECT_EQ(page, bridgeAnswer) << label << " via " << method;
      if (page) {
        // A call the page answers by itself must be one that makes the bridge call no sink
        // operation.
        EXPECT_EQ(sink.calls, 0) << "an answered call calls nothing: " << label;
      }
    }
    // API_close never has a page-side answer, whatever its arguments.
    EXPECT_EQ(webext::AnswerInPage(profile.answers, "API_close", args), std::nullopt) << label;
  }
}

}  // namespace
