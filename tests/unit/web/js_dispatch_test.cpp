// The script bridge: name lookup, argument unpacking, keyword routing, and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/bridge_protocol.h"
#include "web/js_dispatch.h"

using namespace platform;

namespace {

// Logs every sink operation as "Name(payload)".
class RecordingSink : public IJSDispatch {
 public:
  // Each sink method appends one entry in call order. The tests compare the whole vector, which
  // proves that exactly one operation ran, or none, and with which payload.
  std::vector<std::wstring> calls;
  // ShowBindBtn, API_close and closedBox take no payload. Their entries are therefore always "()",
  // even when the script passed a payload such as "p".
  void ShowBindBtn() override { calls.push_back(L"ShowBindBtn()"); }
  void OpenGame(std::wstring p) override { calls.push_back(L"OpenGame(" + p + L")"); }
  void AccountRegisterSuccess(std::wstring p) override { calls.push_back(L"AccountRegisterSuccess(" + p + L")"); }
  void CloseBindPage(std::wstring p) override { calls.push_back(L"CloseBindPage(" + p + L")"); }
  void AccountBindSuccess(std::wstring p) override { calls.push_back(L"AccountBindSuccess(" + p + L")"); }
  void ShowIM(std::wstring p) override { calls.push_back(L"ShowIM(" + p + L")"); }
  void API_close() override { calls.push_back(L"API_close()"); }
  void DialogBoxTopInfo(std::wstring p) override { calls.push_back(L"DialogBoxTopInfo(" + p + L")"); }
  void openPay(std::wstring p) override { calls.push_back(L"openPay(" + p + L")"); }
  void closedBox() override { calls.push_back(L"closedBox()"); }
};

// Calls Invoke as a script engine does: arguments in script order are handed over last-first.
struct Call {
  HRESULT hr;
  // InvokeWith starts this slot as VT_I4 holding 42. A test that still finds 42 knows Invoke left
  // the result alone.
  VARIANT result;
};

// DISPPARAMS holds arguments last-first, so the script's ("OpenGame", "p") reaches Invoke as
// rgvarg[0] = "p" and rgvarg[1] = "OpenGame". The reversed vector holds bitwise copies of the same
// VARIANTs, so clearing only scriptArgs afterwards frees each BSTR once.
Call InvokeWith(CJSDispatch& d, DISPID id, std::vector<VARIANT> scriptArgs, bool withResult = true) {
  std::vector<VARIANT> lastFirst(scriptArgs.rbegin(), scriptArgs.rend());
  DISPPARAMS params;
  // With no arguments, Invoke gets a null rgvarg and cArgs 0, which is how the "no argument"
  // refusal is reached.
  params.rgvarg = lastFirst.empty() ? nullptr : lastFirst.data();
  params.cArgs = static_cast<UINT>(lastFirst.size());
  Call c;
  c.result.vt = VT_I4;  // what the caller had in its result slot
  c.result.lVal = 42;
  EXCEPINFO excep;
  // The index starts at 99, so any write by Invoke would show up in the check below.
  UINT argErr = 99;
  // When withResult is false, Invoke gets a null result pointer. Only getApiVersion needs the
  // slot, and it refuses with E_INVALIDARG when the slot is null.
  c.hr = d.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, withResult ? &c.result : nullptr,
                  &excep, &argErr);
  EXPECT_EQ(argErr, 99u) << "the argument-error index is never written";
  EXPECT_EQ(excep.bstrDescription, nullptr) << "no exception record";
  for (auto& v : scriptArgs) VariantClear(&v);
  return c;
}

// Builds BSTR VARIANTs in script order. Whoever receives them, usually InvokeWith, must clear
// them.
std::vector<VARIANT> Strings(std::vector<std::wstring> texts) {
  std::vector<VARIANT> out;
  for (const auto& t : texts) out.push_back(BstrVariant(t));
  return out;
}

// ---- Method names ----

TEST(BridgeNames, ResolveInAnyLetterCaseAndRefuseOthersWithENotImpl) {
  struct Case {
    const wchar_t* name;
    HRESULT hr;
    DISPID id;
  } cases[] = {
      {L"WD_JAPI", S_OK, 1000},     {L"wd_japi", S_OK, 1000},      {L"Wd_JaPi", S_OK, 1000},
      {L"API_close", S_OK, 1001},   {L"API_CLOSE", S_OK, 1001},    {L"api_Close", S_OK, 1001},
      {L"WD_JAPI ", E_NOTIMPL, -1}, {L"WDJAPI", E_NOTIMPL, -1},    {L"", E_NOTIMPL, -1},
      {L"OpenGame", E_NOTIMPL, -1}, {L"API_close2", E_NOTIMPL, -1},
  };
  // The table expects WD_JAPI to resolve to 1000 and API_close to 1001 in any letter case. Every
  // other spelling is refused, including a trailing space, a missing underscore and the sink's own
  // method names.
  RecordingSink sink;
  CJSDispatch d(&sink);
  for (const auto& c : cases) {
    std::wstring name = c.name;
    // The second name slot is null. The expectations show that the first name alone decides the
    // answer and the single id.
    LPOLESTR names[2] = {name.data(), nullptr};
    // Refused names are expected to come back as -1, so the bridge must either leave the id alone
    // or write -1.
    DISPID id = -1;
    EXPECT_EQ(d.GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, &id), c.hr) << name.c_str();
    EXPECT_EQ(id, c.id);
  }
}

// ---- Routing ----

struct RouteCase {
  std::vector<std::wstring> args;
  std::vector<std::wstring> calls;
  // The caller's result slot stays VT_I4 42 when this is null.
  const wchar_t* result;  // null: the result slot stays as the caller gave it
};

class BridgeRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(BridgeRouting, CommandReachesTheRightOperation) {
  const RouteCase& c = GetParam();
  RecordingSink sink;
  CJSDispatch d(&sink);
  Call call = InvokeWith(d, DISPID_WD_JAPI, Strings(c.args));
  EXPECT_EQ(call.hr, S_OK);
  EXPECT_EQ(sink.calls, c.calls);
  // A non-null expected result means the word answered with text, here getApiVersion's "1". In
  // every other case the caller's 42 must survive.
  if (c.result) {
    ASSERT_EQ(call.result.vt, VT_BSTR);
    EXPECT_EQ(BstrText(call.result.bstrVal), c.result);
  } else {
    EXPECT_EQ(call.result.vt, VT_I4);
    EXPECT_EQ(call.result.lVal, 42);
  }
  VariantClear(&call.result);
}

// The table shows three rules. First, with two arguments the first is the word and the second the
// payload; with one argument, or three or more, the last is the word and the payload is empty
// (("a", "b", "OpenGame") gives OpenGame()). Second, a keyword is a case-sensitive substring of
// the word. Third, when several keywords match, a fixed order wins, so
// "ShowIMAccountRegisterSuccess" still reaches AccountRegisterSuccess.
INSTANTIATE_TEST_SUITE_P(
    Table, BridgeRouting,
    ::testing::Values(
        // Each keyword with a payload.
        RouteCase{{L"OpenGame", L"http://x|a|S1"}, {L"OpenGame(http://x|a|S1)"}, nullptr},
        RouteCase{{L"ShowBindBtn", L"p"}, {L"ShowBindBtn()"}, nullptr},
        RouteCase{{L"CloseBindPage", L"p"}, {L"CloseBindPage(p)"}, nullptr},
        RouteCase{{L"AccountBindSuccess", L"p"}, {L"AccountBindSuccess(p)"}, nullptr},
        RouteCase{{L"AccountRegisterSuccess", L"p"}, {L"AccountRegisterSuccess(p)"}, nullptr},
        RouteCase{{L"ShowIM", L"im=1"}, {L"ShowIM(im=1)"}, nullptr},
        RouteCase{{L"DialogBoxTopInfo", L"t"}, {L"DialogBoxTopInfo(t)"}, nullptr},
        RouteCase{{L"openPay", L"http://pay"}, {L"openPay(http://pay)"}, nullptr},
        RouteCase{{L"openPay", L""}, {L"openPay()"}, nullptr},
        RouteCase{{L"closedBox", L"p"}, {L"closedBox()"}, nullptr},
        RouteCase{{L"getApiVersion", L"p"}, {}, L"1"},
        // Case-sensitive keywords.
        RouteCase{{L"OpenPay", L"u"}, {}, nullptr},
        RouteCase{{L"openpay", L"u"}, {}, nullptr},
        RouteCase{{L"getapiversion"}, {}, nullptr},
        // A keyword anywhere inside the word.
        RouteCase{{L"xxOpenGameyy", L"p"}, {L"OpenGame(p)"}, nullptr},
        // Several keywords in one word: the table order decides.
        RouteCase{{L"AccountRegisterSuccessShowIM", L"p"}, {L"AccountRegisterSuccess(p)"}, nullptr},
        RouteCase{{L"ShowIMAccountRegisterSuccess", L"p"}, {L"AccountRegisterSuccess(p)"}, nullptr},
        RouteCase{{L"closedBoxgetApiVersion"}, {}, L"1"},
        RouteCase{{L"ShowBindBtnOpenGame", L"p"}, {L"OpenGame(p)"}, nullptr},
        // One, two and three arguments.
        RouteCase{{L"getApiVersion"}, {}, L"1"},
        RouteCase{{L"OpenGame"}, {L"OpenGame()"}, nullptr},
        RouteCase{{L"a", L"b", L"OpenGame"}, {L"OpenGame()"}, nullptr},
        RouteCase{{L"OpenGame", L"p", L"ShowIM"}, {L"ShowIM()"}, nullptr},
        RouteCase{{L"x", L"y", L"z", L"getApiVersion"}, {}, L"1"},
        // Nothing matches.
        RouteCase{{L"hello", L"p"}, {}, nullptr},
        RouteCase{{L"", L""}, {}, nullptr}));

// API_close ignores its arguments, even a word that would route under WD_JAPI.
TEST(Bridge, ApiCloseCallsTheSinkWhateverTheArguments) {
  RecordingSink sink;
  CJSDispatch d(&sink);
  EXPECT_EQ(InvokeWith(d, DISPID_API_CLOSE, {}).hr, S_OK);
  EXPECT_EQ(InvokeWith(d, DISPID_API_CLOSE, Strings({L"OpenGame", L"p"})).hr, S_OK);
  EXPECT_EQ(sink.calls, (std::vector<std::wstring>{L"API_close()", L"API_close()"}));
}

TEST(Bridge, UnknownDispatchIdIsNotImplemented) {
  RecordingSink sink;
  CJSDispatch d(&sink);
  // Ids around the two valid ones, 1000 and 1001, are all refused before any sink call.
  for (DISPID id : {0, 999, 1002, -1}) EXPECT_EQ(InvokeWith(d, id, Strings({L"OpenGame", L"p"})).hr, E_NOTIMPL);
  EXPECT_TRUE(sink.calls.empty());
}

TEST(Bridge, ArgumentsByReferenceAreRead) {
  RecordingSink sink;
  CJSDispatch d(&sink);
  VARIANT word = BstrVariant(L"OpenGame");
  VARIANT ref;
  // The reference is followed to the string it points at. ref does not own word, so only word is
  // cleared afterwards.
  ref.vt = VT_BYREF | VT_VARIANT;
  ref.pvarVal = &word;
  std::vector<VARIANT> args{ref};
  EXPECT_EQ(InvokeWith(d, DISPID_WD_JAPI, args).hr, S_OK);
  EXPECT_EQ(sink.calls, std::vector<std::wstring>{L"OpenGame()"});
  VariantClear(&word);
}

// ---- Malformed calls are refused without touching the sink ----

TEST(Bridge, MalformedCallsAreRefusedSafely) {
  // Makes a number argument, to test refusal of anything that is not text.
  auto i4 = [](LONG v) {
    VARIANT x;
    x.vt = VT_I4;
    x.lVal = v;
    return x;
  };
  VARIANT nullArg;
  nullArg.vt = VT_NULL;
  struct Case {
    const char* what;
    std::vector<VARIANT> args;
    bool withResult;
    HRESULT hr;
  };
  std::vector<Case> cases;
  cases.push_back({"no argument", {}, true, E_INVALIDARG});
  cases.push_back({"number as word", {i4(7)}, true, DISP_E_TYPEMISMATCH});
  cases.push_back({"null as word", {nullArg}, true, DISP_E_TYPEMISMATCH});
  cases.push_back({"number as payload", {BstrVariant(L"OpenGame"), i4(1)}, true, DISP_E_TYPEMISMATCH});
  // With two arguments the first is the word, so a number there is a type mismatch.
  cases.push_back({"number as word of two", {i4(1), BstrVariant(L"p")}, true, DISP_E_TYPEMISMATCH});
  // With three arguments the last is the word, so that is the position that gets type-checked.
  cases.push_back({"number as last of three", {BstrVariant(L"a"), BstrVariant(L"b"), i4(3)}, true, DISP_E_TYPEMISMATCH});
  cases.push_back({"getApiVersion without result slot", Strings({L"getApiVersion"}), false, E_INVALIDARG});
  for (auto& c : cases) {
    RecordingSink sink;
    CJSDispatch d(&sink);
    Call call = InvokeWith(d, DISPID_WD_JAPI, c.args, c.withResult);
    EXPECT_EQ(call.hr, c.hr) << c.what;
    EXPECT_TRUE(sink.calls.empty()) << c.what;
    // A refused call also leaves the caller's result slot untouched.
    EXPECT_EQ(call.result.vt, VT_I4) << c.what;
  }

  RecordingSink sink;
  CJSDispatch d(&sink);
  VARIANT result;
  // A null DISPPARAMS is refused as invalid, like an empty argument list.
  EXPECT_EQ(d.Invoke(DISPID_WD_JAPI, IID_NULL, 0, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr), E_INVALIDARG);
  // Only getApiVersion needs the result slot.
  EXPECT_EQ(InvokeWith(d, DISPID_WD_JAPI, Strings({L"OpenGame", L"p"}), false).hr, S_OK);
  EXPECT_EQ(sink.calls, std::vector<std::wstring>{L"OpenGame(p)"});
}

TEST(Bridge, ResultSlotHoldingAStringIsFreedBeforeItIsOverwritten) {
  RecordingSink sink;
  CJSDispatch d(&sink);
  std::vector<VARIANT> lastFirst = Strings({L"getApiVersion"});
  DISPPARAMS params{lastFirst.data(), nullptr, 1, 0};
  // If Invoke overwrote this BSTR without freeing it first, the sanitizer run would report a leak.
  VARIANT result = BstrVariant(L"previous");  // leak-checked under the sanitizers
  ASSERT_EQ(d.Invoke(DISPID_WD_JAPI, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(BstrText(result.bstrVal), L"1");
  VariantClear(&result);
  VariantClear(&lastFirst[0]);
}

// ---- IUnknown / IDispatch ----

TEST(Bridge, ReferenceCountNeverFreesAndOnlyDispatchInterfacesAnswer) {
  RecordingSink sink;
  auto* d = new CJSDispatch(&sink);
  void* out = nullptr;
  EXPECT_EQ(d->QueryInterface(IID_IDispatch, &out), S_OK);
  EXPECT_EQ(out, static_cast<IDispatch*>(d));
  EXPECT_EQ(d->QueryInterface(IID_IUnknown, &out), S_OK);
  // Two successful QueryInterface calls bring the count to 2, so the count starts at 0 after
  // construction.
  EXPECT_EQ(d->RefCount(), 2);
  EXPECT_EQ(d->QueryInterface(IID_IOleClientSite, &out), E_NOINTERFACE);
  // A refused interface request must null the out pointer, not leave the previous answer in it.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(d->QueryInterface(IID_IDispatch, nullptr), E_INVALIDARG);
  EXPECT_EQ(d->Release(), 1u);
  // Reaching zero does not delete the object. The test keeps using it and deletes it itself at the
  // end.
  EXPECT_EQ(d->Release(), 0u);
  // Still alive after the count reached zero.
  EXPECT_EQ(InvokeWith(*d, DISPID_WD_JAPI, Strings({L"closedBox"})).hr, S_OK);
  EXPECT_EQ(sink.calls, std::vector<std::wstring>{L"closedBox()"});
  UINT n = 5;
  EXPECT_EQ(d->GetTypeInfoCount(&n), E_NOTIMPL);
  EXPECT_EQ(d->GetTypeInfo(0, 0, nullptr), E_NOTIMPL);
  delete d;
}

}  // namespace
