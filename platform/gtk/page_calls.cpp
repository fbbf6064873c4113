/*
 * Bridges the page-side messages to the control. ProfileFor copies the external object's method
 * names and in-page answers from GetExternalScriptProfile into UTF-8 for both message builders.
 * RunPageCall decodes an incoming call, turns each script value into a VARIANT with ToVariant,
 * hands them to CallExternal and clears every VARIANT afterwards.
 */
#include "gtk/page_calls.h"

#include "gtk/webext/page_messages.h"
#include "platform/text.h"

namespace platform::gtk {

namespace {

using webext::ScriptValueKind;

// Wide strings become UTF-8 because the page side compares method names and keywords as UTF-8
// text.
webext::PageProfile ProfileFor(bool hasExternal) {
  ExternalScriptProfile profile = GetExternalScriptProfile();
  webext::PageProfile p;
  p.hasExternal = hasExternal;
  for (const auto& m : profile.methods) p.methods.push_back(WideToUtf8(m));
  for (const auto& a : profile.answers)
    p.answers.push_back({WideToUtf8(a.method), WideToUtf8(a.keyword), WideToUtf8(a.answer)});
  return p;
}

// A script value as page script hands it to an external object: undefined is VT_EMPTY, null
// VT_NULL, an object VT_DISPATCH (without an object: none can cross the process boundary).
VARIANT ToVariant(const webext::ScriptValue& v) {
  VARIANT out;
  switch (v.kind) {
    case ScriptValueKind::Text: out = BstrVariant(Utf8ToWide(v.text)); break;
    case ScriptValueKind::Integer:
      out.vt = VT_I4;
      out.lVal = v.integer;
      break;
    case ScriptValueKind::Number:
      out.vt = VT_R8;
      out.dblVal = v.number;
      break;
    case ScriptValueKind::Boolean:
      out.vt = VT_BOOL;
      out.boolVal = v.boolean ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case ScriptValueKind::Undefined: break;
    case ScriptValueKind::Null: out.vt = VT_NULL; break;
    case ScriptValueKind::Other:
      out.vt = VT_DISPATCH;
      out.pdispVal = nullptr;
      break;
  }
  return out;
}

}  // namespace

// The initialisation signature has no external flag, so the true passed here is never encoded.
GVariant* PageInitData() { return webext::EncodeInit(ProfileFor(true)); }

GVariant* PageHostData(bool hasExternal) { return webext::EncodeHost(ProfileFor(hasExternal)); }

void RunPageCall(GVariant* message, BrowserViewEvents& events) {
  std::optional<webext::PageCall> call = webext::DecodeCall(message);
  if (!call) return;
  std::vector<VARIANT> args;
  for (const auto& a : call->args) args.push_back(ToVariant(a));
  VARIANT result;
  events.CallExternal(Utf8ToWide(call->method), args, &result);
  // The result and each argument are cleared here, which also frees the BSTRs made for Text
  // arguments.
  VariantClear(&result);
  for (auto& a : args) VariantClear(&a);
}

}  // namespace platform::gtk
