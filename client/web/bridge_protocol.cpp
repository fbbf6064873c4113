/*
 * Maps the page's method names to dispatch ids, unpacks a call's arguments into a keyword and a
 * payload, and turns the keyword into a command by searching it for each known keyword in turn.
 */
#include "bridge_protocol.h"

#include "platform/text_case.h"

using namespace platform;

namespace {

// The protocol's keywords in their order of matching.
struct Keyword {
  const wchar_t* text;
  BridgeCommand command;
};
// Order matters: the first entry whose text occurs anywhere in the word wins, and the search keeps
// case.
constexpr Keyword kKeywords[] = {
    {kApiVersionKeyword, BridgeCommand::GetApiVersion},
    {L"OpenGame", BridgeCommand::OpenGame},
    {L"ShowBindBtn", BridgeCommand::ShowBindBtn},
    {L"CloseBindPage", BridgeCommand::CloseBindPage},
    {L"AccountBindSuccess", BridgeCommand::AccountBindSuccess},
    {L"AccountRegisterSuccess", BridgeCommand::AccountRegisterSuccess},
    {L"ShowIM", BridgeCommand::ShowIM},
    {L"DialogBoxTopInfo", BridgeCommand::DialogBoxTopInfo},
    {L"openPay", BridgeCommand::OpenPay},
    {L"closedBox", BridgeCommand::ClosedBox},
};

// The payload: a string, or nothing at all (undefined or null in the page), which is the empty
// payload.
bool PayloadText(const VARIANT& v, std::wstring* out) {
  const VARIANT* p = &v;
  // One level of by-reference variant is followed before the type is checked.
  if (p->vt == (VT_BYREF | VT_VARIANT) && p->pvarVal) p = p->pvarVal;
  if (p->vt == VT_EMPTY || p->vt == VT_NULL) {
    out->clear();
    return true;
  }
  return VariantText(p, out);
}

}  // namespace

bool LookupBridgeMethod(std::wstring_view name, DISPID* id) {
  // Names match whatever their case.
  if (EqualsIgnoringCase(name, kMethodWdJapi)) {
    *id = DISPID_WD_JAPI;
    return true;
  }
  if (EqualsIgnoringCase(name, kMethodApiClose)) {
    *id = DISPID_API_CLOSE;
    return true;
  }
  return false;
}

BridgeCommand MatchBridgeCommand(std::wstring_view word) {
  for (const auto& k : kKeywords)
    if (word.find(k.text) != std::wstring_view::npos) return k.command;
  return BridgeCommand::None;
}

HRESULT UnpackBridgeArguments(const DISPPARAMS* params, std::wstring* word, std::wstring* payload) {
  word->clear();
  payload->clear();
  if (!params || params->cArgs == 0 || !params->rgvarg) return E_INVALIDARG;
  // Arguments arrive last-first, so rgvarg[1] is the keyword and rgvarg[0] the payload; either
  // failing clears both.
  if (params->cArgs == 2) {
    if (!VariantText(&params->rgvarg[1], word) || !PayloadText(params->rgvarg[0], payload)) {
      word->clear();
      payload->clear();
      return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
  }
  // With one argument, or more than two, only rgvarg[0] is read, as the keyword, leaving the
  // payload empty.
  if (!VariantText(&params->rgvarg[0], word)) return DISP_E_TYPEMISMATCH;
  return S_OK;
}
