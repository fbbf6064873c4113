// window.external as the WebBrowser control's page script reaches it: the object the site hands
// out, its names in any letter case, and calls running through the layer's control into the
// product's script bridge with the script's values converted.
#include "product_headers.h"
#include "win32/win32_sdk.h"
#include <oleauto.h>

#include "browser_fixture.h"
#include "win32/browser/variant_convert.h"

namespace win32 = platform::win32;

namespace browser_test {
namespace {

// System VARIANTs a test builds as script would pass them.
struct Value {
  ::VARIANT v;
  Value() { ::VariantInit(&v); }
  explicit Value(const wchar_t* text) : Value() {
    v.vt = VT_BSTR;
    v.bstrVal = ::SysAllocString(text);
  }
  static Value Int(long n) {
    Value x;
    x.v.vt = VT_I4;
    x.v.lVal = n;
    return x;
  }
  static Value Bool(bool b) {
    Value x;
    x.v.vt = VT_BOOL;
    x.v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return x;
  }
  Value(Value&& o) noexcept : v(o.v) { ::VariantInit(&o.v); }
  Value(const Value&) = delete;
  ~Value() { ::VariantClear(&v); }
};

struct Call {
  ::HRESULT hr;
  std::wstring text;  // the result when it is a string
  ::VARTYPE vt;
};

class ExternalObject : public WebBrowserFixture {
 protected:
  win32::Ref<::IDispatch> external;

  void SetUp() override {
    WebBrowserFixture::SetUp();
    CreateBrowser(kWebDlgBrowser);
    auto handler = UiHandler();
    ASSERT_TRUE(handler);
    ASSERT_EQ(handler->GetExternal(external.Put()), S_OK);
    ASSERT_TRUE(external);
  }
  void TearDown() override {
    external.Reset();
    WebBrowserFixture::TearDown();
  }

  ::HRESULT Resolve(const std::wstring& name, ::DISPID* id) {
    std::wstring copy = name;
    ::LPOLESTR names[] = {copy.data()};
    return external->GetIDsOfNames(::IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
  }

  // Calls external.<method>(args...) the way script does: arguments last first.
  Call Invoke(const std::wstring& method, std::vector<Value> args, ::WORD flags = DISPATCH_METHOD,
              bool withThis = false) {
    ::DISPID id = DISPID_UNKNOWN;
    ::HRESULT hr = Resolve(method, &id);
    if (FAILED(hr)) return {hr, L"", VT_EMPTY};
    std::vector<::VARIANT> lastFirst;
    Value self;
    ::DISPID thisId = -5;
    if (withThis) {
      self.v.vt = VT_DISPATCH;
      self.v.pdispVal = external.Get();
      external->AddRef();
      lastFirst.push_back(self.v);
    }
    for (auto it = args.rbegin(); it != args.rend(); ++it) lastFirst.push_back(it->v);
    ::DISPPARAMS params{lastFirst.empty() ? nullptr : lastFirst.data(), withThis ? &thisId : nullptr,
                        static_cast<::UINT>(lastFirst.size()), withThis ? 1u : 0u};
    ::VARIANT result;
    ::VariantInit(&result);
    hr = external->Invoke(id, ::IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, nullptr, nullptr);
    Call out{hr, L"", result.vt};
    if (result.vt == VT_BSTR) out.text = win32::SystemBstrText(result.bstrVal);
    ::VariantClear(&result);
    return out;
  }
};

// The dispatch table pages rely on: the two names in any letter case, 1000 and 1001; any other
// name is not implemented (the script engine then reports its own error to the page).
TEST_F(ExternalObject, NamesResolveInAnyLetterCaseAndOthersAreNotImplemented) {
  struct Case {
    const wchar_t* name;
    ::HRESULT hr;
    ::DISPID id;
  };
  const Case cases[] = {
      {L"WD_JAPI", S_OK, 1000},          {L"wd_japi", S_OK, 1000},          {L"Wd_JaPi", S_OK, 1000},
      {L"API_close", S_OK, 1001},        {L"API_CLOSE", S_OK, 1001},        {L"api_close", S_OK, 1001},
      {L"WD_JAPI2", E_NOTIMPL, DISPID_UNKNOWN}, {L"WD_JAP", E_NOTIMPL, DISPID_UNKNOWN},
      {L"", E_NOTIMPL, DISPID_UNKNOWN},  {L"getApiVersion", E_NOTIMPL, DISPID_UNKNOWN},
  };
  for (const Case& c : cases) {
    ::DISPID id = 12345;
    EXPECT_EQ(Resolve(c.name, &id), c.hr) << std::string(c.name, c.name + wcslen(c.name));
    EXPECT_EQ(id, c.id) << std::string(c.name, c.name + wcslen(c.name));
  }
  // Only the first name counts: more names (as for named arguments) change nothing.
  wchar_t first[] = L"wd_japi", second[] = L"payload";
  ::LPOLESTR two[] = {first, second};
  ::DISPID ids[2] = {0, 0};
  EXPECT_EQ(external->GetIDsOfNames(::IID_NULL, two, 2, LOCALE_USER_DEFAULT, ids), S_OK);
  EXPECT_EQ(ids[0], 1000);
  // An id of neither method, with either call flag.
  for (::DISPID id : {0, 1, 999, 1002, -1}) {
    for (::WORD flags : {::WORD{DISPATCH_METHOD}, ::WORD{DISPATCH_PROPERTYGET}}) {
      ::DISPPARAMS none{nullptr, nullptr, 0, 0};
      EXPECT_EQ(external->Invoke(id, ::IID_NULL, LOCALE_USER_DEFAULT, flags, &none, nullptr, nullptr, nullptr),
                E_NOTIMPL)
          << id << " flags " << flags;
    }
  }
  EXPECT_TRUE(commands.calls.empty());
}

TEST_F(ExternalObject, CallsReachTheBridgeWithTheirArgumentsInThePagesOrder) {
  Call c = Invoke(L"wd_japi", [] {
    std::vector<Value> a;
    a.emplace_back(L"OpenGame");
    a.emplace_back(L"http://x|a|S1");
    return a;
  }());
  EXPECT_EQ(c.hr, S_OK);
  EXPECT_EQ(c.vt, VT_EMPTY);
  // Three arguments: the command word is the last one.
  std::vector<Value> three;
  three.emplace_back(L"x");
  three.emplace_back(L"y");
  three.emplace_back(L"ShowIM");
  EXPECT_EQ(Invoke(L"WD_JAPI", std::move(three)).hr, S_OK);
  EXPECT_EQ(Invoke(L"API_CLOSE", {}).hr, S_OK);
  EXPECT_EQ(commands.calls, (std::vector<std::wstring>{L"OpenGame http://x|a|S1", L"ShowIM ", L"API_close"}));
}

TEST_F(ExternalObject, GetApiVersionAnswersOneAsAString) {
  std::vector<Value> a;
  a.emplace_back(L"getApiVersion");
  Call c = Invoke(L"WD_JAPI", std::move(a));
  EXPECT_EQ(c.hr, S_OK);
  EXPECT_EQ(c.vt, VT_BSTR);
  EXPECT_EQ(c.text, L"1");
}

TEST_F(ExternalObject, ScriptValuesAreConvertedForTheBridge) {
  struct Case {
    const char* name;
    std::function<std::vector<Value>()> args;
    ::HRESULT hr;
    std::vector<std::wstring> calls;
  };
  const std::vector<Case> cases = {
      {"undefined payload reads as empty",
       [] {
         std::vector<Value> a;
         a.emplace_back(L"openPay");
         a.emplace_back();
         return a;
       },
       S_OK, {L"openPay "}},
      {"a string by reference",
       [] {
         std::vector<Value> a;
         a.emplace_back(L"ShowIM");
         static Value inner(L"seat 7");
         Value ref;
         ref.v.vt = VT_BYREF | VT_VARIANT;
         ref.v.pvarVal = &inner.v;
         a.push_back(std::move(ref));
         return a;
       },
       S_OK, {L"ShowIM seat 7"}},
      {"a number as the command word", [] {
         std::vector<Value> a;
         a.push_back(Value::Int(7));
         return a;
       },
       DISP_E_TYPEMISMATCH, {}},
      {"a boolean payload", [] {
         std::vector<Value> a;
         a.emplace_back(L"OpenGame");
         a.push_back(Value::Bool(true));
         return a;
       },
       DISP_E_TYPEMISMATCH, {}},
  };
  for (const Case& c : cases) {
    commands.calls.clear();
    Call r = Invoke(L"WD_JAPI", c.args());
    EXPECT_EQ(r.hr, c.hr) << c.name;
    EXPECT_EQ(commands.calls, c.calls) << c.name;
  }
  // A type the layer has no form for stops at the boundary.
  std::vector<Value> a;
  a.emplace_back(L"OpenGame");
  Value date;
  date.v.vt = VT_DATE;
  date.v.date = 1.0;
  a.push_back(std::move(date));
  commands.calls.clear();
  EXPECT_EQ(Invoke(L"WD_JAPI", std::move(a)).hr, DISP_E_TYPEMISMATCH);
  EXPECT_TRUE(commands.calls.empty());
}

// Script engines differ in how they ask: a call, a call that may also be a property read, or a
// property read (a page testing `window.external.WD_JAPI`). Each runs the method, with the same
// result and the same command reaching the bridge; the interface id is not looked at either.
TEST_F(ExternalObject, EveryCallFlagRunsTheMethod) {
  struct Case {
    const char* name;
    const wchar_t* method;
    std::vector<const wchar_t*> args;
    ::HRESULT hr;
    const wchar_t* text;  // the string result, or null for none
    std::vector<std::wstring> calls;
  };
  const std::vector<Case> cases = {
      {"version", L"WD_JAPI", {L"getApiVersion"}, S_OK, L"1", {}},
      {"version with a payload", L"wd_japi", {L"getApiVersion", L"x"}, S_OK, L"1", {}},
      {"a command", L"WD_JAPI", {L"ShowIM", L"p"}, S_OK, nullptr, {L"ShowIM p"}},
      {"an unknown command word", L"WD_JAPI", {L"openpay", L"p"}, S_OK, nullptr, {}},
      {"close", L"API_close", {}, S_OK, nullptr, {L"API_close"}},
      // A bare read has no command word: the bridge refuses it as it refuses a call without one.
      {"no arguments", L"WD_JAPI", {}, E_INVALIDARG, nullptr, {}},
  };
  const ::WORD flagsCases[] = {DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_METHOD | DISPATCH_PROPERTYGET};
  for (const ::WORD flags : flagsCases) {
    for (const bool withThis : {false, true}) {
      for (const Case& c : cases) {
        commands.calls.clear();
        std::vector<Value> args;
        for (const wchar_t* a : c.args) args.emplace_back(a);
        const Call r = Invoke(c.method, std::move(args), flags, withThis);
        const std::string what = std::string(c.name) + ", flags " + std::to_string(flags) + (withThis ? ", with this" : "");
        EXPECT_EQ(r.hr, c.hr) << what;
        if (c.text) {
          EXPECT_EQ(r.vt, VT_BSTR) << what;
          EXPECT_EQ(r.text, c.text) << what;
        } else {
          EXPECT_EQ(r.vt, VT_EMPTY) << what;
        }
        EXPECT_EQ(commands.calls, c.calls) << what;
      }
    }
  }
  // Any interface id.
  ::DISPID id = 0;
  ASSERT_EQ(Resolve(L"WD_JAPI", &id), S_OK);
  Value word(L"getApiVersion");
  ::DISPPARAMS params{&word.v, nullptr, 1, 0};
  ::VARIANT result;
  ::VariantInit(&result);
  EXPECT_EQ(external->Invoke(id, ::IID_IDispatch, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &params, &result, nullptr,
                             nullptr),
            S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(win32::SystemBstrText(result.bstrVal), L"1");
  ::VariantClear(&result);
  // Named arguments other than the page's `this` are still refused.
  ::DISPID putId = DISPID_PROPERTYPUT;
  ::DISPPARAMS put{&word.v, &putId, 1, 1};
  EXPECT_EQ(external->Invoke(id, ::IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
            DISP_E_NONAMEDARGS);
}

}  // namespace
}  // namespace browser_test
