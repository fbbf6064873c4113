// The messages between the page side and the program: each kind survives its trip, only
// messages of exactly their signature are read, and both sides treat an absent payload alike.
#include <gtest/gtest.h>

#include <optional>

#include "gtk/webext/page_messages.h"
#include "platform/browser.h"
#include "platform/text.h"
#include "web/js_dispatch.h"

using namespace platform;
using webext::PageCall;
using webext::PageProfile;
using webext::ScriptValue;
using webext::ScriptValueKind;

namespace {

ScriptValue Text(const char* s) {
  ScriptValue v;
  v.kind = ScriptValueKind::Text;
  v.text = s;
  return v;
}
// Gives a value of the given kind with its other fields left at their defaults. Roundtrip compares
// every field, so those defaults must survive the trip too.
ScriptValue Of(ScriptValueKind kind) {
  ScriptValue v;
  v.kind = kind;
  return v;
}

// Takes a floating variant, runs `read` on it, frees it.
template <class Read>
auto Roundtrip(GVariant* v, Read read) {
  // The encoders return floating references. Sinking one here makes the unref below free the
  // variant after it is read.
  g_variant_ref_sink(v);
  auto out = read(v);
  g_variant_unref(v);
  return out;
}

// Includes a non-ASCII answer and an empty keyword, so that text encoding and empty strings are
// both exercised.
PageProfile SampleProfile(bool hasExternal) {
  PageProfile p;
  p.hasExternal = hasExternal;
  p.methods = {"WD_JAPI", "API_close"};
  p.answers = {{"WD_JAPI", "getApiVersion", "1"}, {"X", "", "用户"}};
  return p;
}

void ExpectSameProfile(const PageProfile& a, const PageProfile& b) {
  EXPECT_EQ(a.hasExternal, b.hasExternal);
  EXPECT_EQ(a.methods, b.methods);
  ASSERT_EQ(a.answers.size(), b.answers.size());
  for (size_t i = 0; i < a.answers.size(); ++i) {
    EXPECT_EQ(a.answers[i].method, b.answers[i].method);
    EXPECT_EQ(a.answers[i].keyword, b.answers[i].keyword);
    EXPECT_EQ(a.answers[i].answer, b.answers[i].answer);
  }
}

TEST(PageMessages, ProfilesSurviveTheirTrip) {
  for (bool hasExternal : {true, false}) {
    // The host message keeps hasExternal as it was sent, for both values.
    auto host = Roundtrip(webext::EncodeHost(SampleProfile(hasExternal)), webext::DecodeHost);
    ASSERT_TRUE(host);
    ExpectSameProfile(*host, SampleProfile(hasExternal));
  }
  auto init = Roundtrip(webext::EncodeInit(SampleProfile(false)), webext::DecodeInit);
  ASSERT_TRUE(init);
  // SampleProfile(false) is encoded and compared against SampleProfile(true). Init decoding always
  // reports hasExternal as true.
  ExpectSameProfile(*init, SampleProfile(true));  // initialisation data says nothing of a page
}

TEST(PageMessages, CallsKeepEveryKindOfArgumentInOrder) {
  PageCall call;
  call.method = "wd_JAPI";
  ScriptValue i = Of(ScriptValueKind::Integer), d = Of(ScriptValueKind::Number), b = Of(ScriptValueKind::Boolean);
  // The smallest 32-bit integer checks that no sign or width is lost on the way.
  i.integer = -2147483647 - 1;
  d.number = 0.5;
  b.boolean = true;
  // Undefined, Null and Other carry no value, and the empty text is last. The trip must keep all
  // of them and their order.
  call.args = {Text("OpenGame"), Text("http://g/|x|S1 青龙"), i, d, b, Of(ScriptValueKind::Undefined),
               Of(ScriptValueKind::Null), Of(ScriptValueKind::Other), Text("")};
  auto got = Roundtrip(webext::EncodeCall(call), webext::DecodeCall);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->method, "wd_JAPI");
  ASSERT_EQ(got->args.size(), call.args.size());
  for (size_t k = 0; k < call.args.size(); ++k) {
    EXPECT_EQ(got->args[k].kind, call.args[k].kind) << k;
    EXPECT_EQ(got->args[k].text, call.args[k].text) << k;
    EXPECT_EQ(got->args[k].integer, call.args[k].integer) << k;
    EXPECT_EQ(got->args[k].number, call.args[k].number) << k;
    EXPECT_EQ(got->args[k].boolean, call.args[k].boolean) << k;
  }
}

TEST(PageMessages, OnlyExactSignaturesAreRead) {
  // Near misses of each signature, and each signature itself.
  const char* texts[] = {"('WD_JAPI', ['x'])", "('WD_JAPI',)", "(true, ['a'], [('a','b')])", "@as ['a']",
                         "(['a'], [('a','b')])", "('WD_JAPI', [<'x'>], 1)", "(1, ['a'], [('a','b','c')])",
                         "(['a'], [('a','b','c')])", "(true, ['a'], [('a','b','c')])", "('WD_JAPI', [<'x'>])"};
  int read = 0;
  for (const char* text : texts) {
    // Each text is parsed in GVariant text form. Near misses differ from a real signature by a
    // missing or extra field, a two-field instead of a three-field tuple, or a bare array.
    GVariant* v = g_variant_parse(nullptr, text, nullptr, nullptr, nullptr);
    ASSERT_NE(v, nullptr) << text;
    auto is = [&](const char* signature) { return g_variant_is_of_type(v, G_VARIANT_TYPE(signature)) != FALSE; };
    EXPECT_EQ(webext::DecodeInit(v).has_value(), is(webext::kInitSignature)) << text;
    EXPECT_EQ(webext::DecodeHost(v).has_value(), is(webext::kHostSignature)) << text;
    EXPECT_EQ(webext::DecodeCall(v).has_value(), is(webext::kCallSignature)) << text;
    // Adds one for each signature the parsed value exactly matches. Across all the texts, exactly
    // three matches are expected.
    read += is(webext::kInitSignature) + is(webext::kHostSignature) + is(webext::kCallSignature);
    g_variant_unref(v);
  }
  EXPECT_EQ(read, 3) << "each signature itself is read";
  // Decoding a null variant yields nothing instead of failing.
  EXPECT_FALSE(webext::DecodeCall(nullptr));
  EXPECT_FALSE(webext::DecodeHost(nullptr));
  EXPECT_FALSE(webext::DecodeInit(nullptr));
  // An argument of a kind the page side never sends reads as a value the program refuses.
  GVariant* odd = g_variant_parse(nullptr, "('WD_JAPI', [<uint64 5>, <byte 9>, <['a']>])", nullptr, nullptr, nullptr);
  auto call = webext::DecodeCall(odd);
  g_variant_unref(odd);
  ASSERT_TRUE(call);
  for (const auto& a : call->args) EXPECT_EQ(a.kind, ScriptValueKind::Other);
}

// What each side makes of WD_JAPI(word, payload) for every kind of payload: the page side's own
// answer (through the same reading of arguments it uses) must equal the bridge's.
TEST(PageMessages, AnAbsentPayloadIsAnEmptyOneOnBothSides) {
  IJSDispatch* noSink = nullptr;
  CJSDispatch bridge(noSink);
  ExternalScriptProfile registered = GetExternalScriptProfile();
  std::vector<webext::SyncAnswer> answers;
  for (const auto& a : registered.answers)
    answers.push_back({WideToUtf8(a.method), WideToUtf8(a.keyword), WideToUtf8(a.answer)});

  // Undefined, Null and empty text payloads are all answered with "1" on both sides. Integer and
  // Other payloads are refused by both.
  struct Case {
    ScriptValueKind payload;
    bool answered;
  } cases[] = {{ScriptValueKind::Undefined, true}, {ScriptValueKind::Null, true}, {ScriptValueKind::Text, true},
               {ScriptValueKind::Integer, false}, {ScriptValueKind::Other, false}};
  for (const Case& c : cases) {
    ScriptValue payload = Of(c.payload);
    std::vector<webext::ScriptArg> pageArgs = {webext::AsScriptArg(Text("getApiVersion")), webext::AsScriptArg(payload)};
    std::optional<std::string> page = webext::AnswerInPage(answers, "WD_JAPI", pageArgs);

    VARIANT args[2];  // last first
    args[1] = BstrVariant(L"getApiVersion");
    if (c.payload == ScriptValueKind::Null) args[0].vt = VT_NULL;
    if (c.payload == ScriptValueKind::Text) args[0] = BstrVariant(L"");
    if (c.payload == ScriptValueKind::Integer) args[0].vt = VT_I4;
    // On the bridge side, an Other payload is sent as VT_DISPATCH.
    if (c.payload == ScriptValueKind::Other) args[0].vt = VT_DISPATCH;
    DISPPARAMS params{args, nullptr, 2, 0};
    VARIANT result;
    HRESULT hr = bridge.Invoke(1000, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    // Bridge success and the page side's answer must agree for each payload kind.
    EXPECT_EQ(hr == S_OK, c.answered) << static_cast<int>(c.payload);
    EXPECT_EQ(page.has_value(), c.answered) << static_cast<int>(c.payload);
    if (c.answered) {
      EXPECT_EQ(BstrText(result.bstrVal), L"1");
      EXPECT_EQ(page, std::optional<std::string>("1"));
    }
    VariantClear(&result);
    VariantClear(&args[1]);
    VariantClear(&args[0]);
  }
}

}  // namespace
