// Values between page script and the layer: each script type's layer form, the way back, and a
// script object (a function handed to the page's external object) staying callable from the layer.
#include "product_headers.h"
#include "win32/win32_sdk.h"
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/browser/com_object.h"
#include "win32/browser/variant_convert.h"

namespace win32 = platform::win32;

namespace {

TEST(VariantConvert, ScriptValuesTakeTheLayersForms) {
  struct Case {
    const char* name;
    ::VARIANT in;
    platform::VARTYPE vt;
    long integer;
    double number;
    bool boolean;
  };
  auto make = [](::VARTYPE vt, auto set) {
    ::VARIANT v;
    ::VariantInit(&v);
    v.vt = vt;
    set(v);
    return v;
  };
  // Signed and unsigned integers that fit in 32 signed bits become VT_I4, for example ui1 200
  // becomes 200; 0xFFFFFFFF does not fit, so it is expected as VT_R8 4294967295.0, and r4 is
  // widened to r8.
  const Case cases[] = {
      {"empty", make(VT_EMPTY, [](::VARIANT&) {}), platform::VT_EMPTY, 0, 0, false},
      {"null", make(VT_NULL, [](::VARIANT&) {}), platform::VT_NULL, 0, 0, false},
      {"i4", make(VT_I4, [](::VARIANT& v) { v.lVal = -42; }), platform::VT_I4, -42, 0, false},
      {"i2", make(VT_I2, [](::VARIANT& v) { v.iVal = -7; }), platform::VT_I4, -7, 0, false},
      {"ui1", make(VT_UI1, [](::VARIANT& v) { v.bVal = 200; }), platform::VT_I4, 200, 0, false},
      {"ui4 too big for i4", make(VT_UI4, [](::VARIANT& v) { v.ulVal = 0xFFFFFFFFu; }), platform::VT_R8, 0,
       4294967295.0, false},
      {"r8", make(VT_R8, [](::VARIANT& v) { v.dblVal = 2.5; }), platform::VT_R8, 0, 2.5, false},
      {"r4", make(VT_R4, [](::VARIANT& v) { v.fltVal = 0.5f; }), platform::VT_R8, 0, 0.5, false},
      {"bool true", make(VT_BOOL, [](::VARIANT& v) { v.boolVal = VARIANT_TRUE; }), platform::VT_BOOL, 0, 0, true},
      {"bool false", make(VT_BOOL, [](::VARIANT& v) { v.boolVal = VARIANT_FALSE; }), platform::VT_BOOL, 0, 0, false},
  };
  // Only the field that matches the expected layer type is checked; the other numeric fields of a
  // case are zero and go unread.
  for (const Case& c : cases) {
    platform::VARIANT out;
    ASSERT_TRUE(win32::ToLayerVariant(c.in, &out)) << c.name;
    EXPECT_EQ(out.vt, c.vt) << c.name;
    if (c.vt == platform::VT_I4) {
      EXPECT_EQ(out.lVal, c.integer) << c.name;
    } else if (c.vt == platform::VT_R8) {
      EXPECT_DOUBLE_EQ(out.dblVal, c.number) << c.name;
    } else if (c.vt == platform::VT_BOOL) {
      // Any value other than VARIANT_FALSE counts as true, so the test does not depend on which
      // nonzero form the conversion writes.
      EXPECT_EQ(out.boolVal != VARIANT_FALSE, c.boolean) << c.name;
    }
    // And back again.
    ::VARIANT back;
    ASSERT_TRUE(win32::ToSystemVariant(out, &back)) << c.name;
    // The round trip gives the layer's type and not the original one, so ui1, i2 and ui4 come back
    // as VT_I4 or VT_R8, and r4 comes back as VT_R8.
    EXPECT_EQ(back.vt, static_cast<::VARTYPE>(c.vt)) << c.name;
    ::VariantClear(&back);
    platform::VariantClear(&out);
  }
}

TEST(VariantConvert, StringsKeepEveryCharacterAndAnEmbeddedNull) {
  // The length is given explicitly because the literal holds a null: six characters, namely two
  // CJK characters, a space, 'a', a null and 'b'.
  const std::wstring text(L"充值 a\0b", 6);
  ::VARIANT in;
  ::VariantInit(&in);
  in.vt = VT_BSTR;
  // SysAllocStringLen records the length in the BSTR, so the embedded null and the 'b' after it
  // survive; a length taken from the null-terminated text would end at 'a'.
  in.bstrVal = ::SysAllocStringLen(text.data(), static_cast<::UINT>(text.size()));
  platform::VARIANT layer;
  ASSERT_TRUE(win32::ToLayerVariant(in, &layer));
  ASSERT_EQ(layer.vt, platform::VT_BSTR);
  EXPECT_EQ(platform::BstrText(layer.bstrVal), text);
  ::VARIANT back;
  ASSERT_TRUE(win32::ToSystemVariant(layer, &back));
  ASSERT_EQ(back.vt, VT_BSTR);
  EXPECT_EQ(win32::SystemBstrText(back.bstrVal), text);
  // A reference to a reference is not followed.
  ::VARIANT ref1, ref2;
  ::VariantInit(&ref1);
  ::VariantInit(&ref2);
  // ref1 is a reference to a plain BSTR variant and converts like the value itself; ref2 is a
  // reference to ref1, which is refused, and the output is still set to VT_EMPTY.
  ref1.vt = VT_BYREF | VT_VARIANT;
  ref1.pvarVal = &in;
  ref2.vt = VT_BYREF | VT_VARIANT;
  ref2.pvarVal = &ref1;
  platform::VARIANT once, twice;
  EXPECT_TRUE(win32::ToLayerVariant(ref1, &once));
  EXPECT_EQ(platform::BstrText(once.bstrVal), text);
  EXPECT_FALSE(win32::ToLayerVariant(ref2, &twice));
  EXPECT_EQ(twice.vt, platform::VT_EMPTY);
  platform::VariantClear(&once);
  platform::VariantClear(&layer);
  ::VariantClear(&back);
  ::VariantClear(&in);
}

// A script function: records its calls' arguments and answers the text it was given, doubled.
class ScriptFunction final : public win32::NativeComObject<ScriptFunction, ::IDispatch> {
 public:
  // One entry per Invoke, holding the arguments in call order, each followed by ';'.
  std::vector<std::wstring> calls;
  // Only IID_IDispatch is answered; every other interface id gets null.
  void* Find(const ::IID& iid) { return iid == ::IID_IDispatch ? static_cast<::IDispatch*>(this) : nullptr; }
  BROWSER_COM_METHOD GetTypeInfoCount(::UINT* n) override {
    *n = 0;
    return S_OK;
  }
  BROWSER_COM_METHOD GetTypeInfo(::UINT, ::LCID, ::ITypeInfo**) override { return E_NOTIMPL; }
  // Only the first name is looked at; "call" maps to DISPID 7, and every other name is unknown.
  BROWSER_COM_METHOD GetIDsOfNames(const ::IID&, ::LPOLESTR* names, ::UINT, ::LCID, ::DISPID* ids) override {
    if (std::wstring(names[0]) != L"call") return DISP_E_UNKNOWNNAME;
    ids[0] = 7;
    return S_OK;
  }
  BROWSER_COM_METHOD Invoke(::DISPID id, const ::IID&, ::LCID, ::WORD, ::DISPPARAMS* params, ::VARIANT* result, ::EXCEPINFO*,
                    ::UINT*) override {
    // DISPID_VALUE is accepted as well, so the object can be invoked directly as a function and
    // also through its "call" member.
    if (id != DISPID_VALUE && id != 7) return DISP_E_MEMBERNOTFOUND;
    std::wstring all;
    // DISPPARAMS stores arguments last first, so walking from index cArgs-1 down to 0 gives call
    // order: rgvarg {"second","first"} builds "first;second;".
    for (::UINT i = params->cArgs; i > 0; --i) {
      std::wstring t;
      // An argument that has no text form is recorded as "?" and does not fail the call.
      if (!win32::SystemVariantText(&params->rgvarg[i - 1], &t)) t = L"?";
      all += t + L";";
    }
    calls.push_back(all);
    if (result) {
      result->vt = VT_BSTR;
      // The answer is the joined text twice, for example "first;second;first;second;".
      result->bstrVal = ::SysAllocString((all + all).c_str());
    }
    return S_OK;
  }
};

TEST(VariantConvert, AScriptObjectStaysCallableFromTheLayerAndGoesBackAsItself) {
  auto* function = new ScriptFunction;
  ::VARIANT in;
  ::VariantInit(&in);
  in.vt = VT_DISPATCH;
  in.pdispVal = function;  // the variant holds the creator's reference
  platform::VARIANT layer;
  // The layer side gets a non-null dispatch pointer through which the script function can be
  // called.
  ASSERT_TRUE(win32::ToLayerVariant(in, &layer));
  ASSERT_EQ(layer.vt, platform::VT_DISPATCH);
  ASSERT_NE(layer.pdispVal, nullptr);

  std::wstring name = L"call";
  platform::LPOLESTR names[] = {name.data()};
  platform::DISPID id = 0;
  // The name lookup goes through the layer's interface and must reach ScriptFunction's
  // GetIDsOfNames, which answers 7.
  EXPECT_EQ(layer.pdispVal->GetIDsOfNames(platform::IID{}, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 7);
  // Listed last first, as DISPPARAMS expects, so the function should see "first" and then
  // "second".
  platform::VARIANT args[2] = {platform::BstrVariant(L"second"), platform::BstrVariant(L"first")};
  platform::DISPPARAMS params;
  params.rgvarg = args;
  params.cArgs = 2;
  platform::VARIANT result;
  EXPECT_EQ(layer.pdispVal->Invoke(id, platform::IID{}, 0, DISPATCH_METHOD, &params, &result, nullptr,
                                   nullptr),
            S_OK);
  EXPECT_EQ(function->calls, std::vector<std::wstring>{L"first;second;"});
  ASSERT_EQ(result.vt, platform::VT_BSTR);
  EXPECT_EQ(platform::BstrText(result.bstrVal), L"first;second;first;second;");
  platform::VariantClear(&result);
  for (auto& a : args) platform::VariantClear(&a);

  ::VARIANT back;
  // Converting back must give the very ScriptFunction pointer and not another object around it.
  ASSERT_TRUE(win32::ToSystemVariant(layer, &back));
  ASSERT_EQ(back.vt, VT_DISPATCH);
  EXPECT_EQ(back.pdispVal, static_cast<::IDispatch*>(function));
  ::VariantClear(&back);
  platform::VariantClear(&layer);
  // AddRef answers the new count: the one reference held by `in` plus this AddRef makes 2, but
  // only if every reference the conversions took has been released; Release and the VariantClear
  // of `in` then undo both.
  EXPECT_EQ(function->AddRef(), 2u) << "every reference the conversions took was given back";
  function->Release();
  ::VariantClear(&in);
}

// A layer VT_UNKNOWN and a system VT_DATE have no counterpart on the other side; both are refused,
// and `out` is declared uninitialized, so a vt of VT_EMPTY shows the conversion writes the output
// even when it fails.
TEST(VariantConvert, LayerValuesWithoutASystemFormAreRefused) {
  platform::VARIANT unknown;
  unknown.vt = platform::VT_UNKNOWN;
  unknown.punkVal = nullptr;
  ::VARIANT out;
  EXPECT_FALSE(win32::ToSystemVariant(unknown, &out));
  EXPECT_EQ(out.vt, VT_EMPTY);
  ::VARIANT date;
  ::VariantInit(&date);
  date.vt = VT_DATE;
  platform::VARIANT layer;
  EXPECT_FALSE(win32::ToLayerVariant(date, &layer));
  EXPECT_EQ(layer.vt, platform::VT_EMPTY);
}

}  // namespace
