/*
 * Resolves the two script method names to their dispatch ids. Invoke sends API_close straight to
 * the sink and WD_JAPI through RunCommand, which unpacks the command word and payload, matches the
 * word to a command and calls the matching sink operation. The version query is answered here
 * without the sink. Every other command needs a sink, and with a null one the call is still
 * accepted and does nothing.
 */
#include "js_dispatch.h"

#include "bridge_protocol.h"
#include "platform/browser.h"

using namespace platform;

void RegisterBridgeProfile() {
  ExternalScriptProfile profile;
  profile.methods = {kMethodWdJapi, kMethodApiClose};
  profile.answers = {{kMethodWdJapi, kApiVersionKeyword, kApiVersion}};
  SetExternalScriptProfile(profile);
}

// Each construction registers the bridge profile anew.
CJSDispatch::CJSDispatch(IJSDispatch* sink) : m_pSink(sink) { RegisterBridgeProfile(); }

CJSDispatch::~CJSDispatch() = default;

// The count never frees the object: its owner, the browser site, deletes it.
void* CJSDispatch::FindInterface(REFIID riid) { return riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr; }

HRESULT CJSDispatch::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }

HRESULT CJSDispatch::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT CJSDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) {
  if (!names || !names[0] || !ids) return E_INVALIDARG;
  DISPID id = DISPID_UNKNOWN;
  // Only the first name is looked up, and any name the protocol does not know is refused with
  // E_NOTIMPL.
  if (!LookupBridgeMethod(names[0], &id)) return E_NOTIMPL;
  ids[0] = id;
  return S_OK;
}

HRESULT CJSDispatch::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                            UINT*) {
  // The invoke flags are not checked, so a property read of either id runs the call as well.
  switch (id) {
    case DISPID_WD_JAPI:
      return RunCommand(params, result);
    case DISPID_API_CLOSE:
      if (m_pSink) m_pSink->API_close();
      return S_OK;
    default:
      return E_NOTIMPL;
  }
}

HRESULT CJSDispatch::RunCommand(DISPPARAMS* params, VARIANT* result) {
  std::wstring word, payload;
  HRESULT hr = UnpackBridgeArguments(params, &word, &payload);
  if (FAILED(hr)) return hr;
  BridgeCommand command = MatchBridgeCommand(word);
  if (command == BridgeCommand::GetApiVersion) {
    if (!result) return E_INVALIDARG;
    // Any earlier content of the result is cleared before the version string is stored.
    VariantClear(result);
    *result = BstrVariant(kApiVersion);
    return S_OK;
  }
  if (!m_pSink) return S_OK;
  switch (command) {
    case BridgeCommand::OpenGame: m_pSink->OpenGame(payload); break;
    case BridgeCommand::ShowBindBtn: m_pSink->ShowBindBtn(); break;
    case BridgeCommand::CloseBindPage: m_pSink->CloseBindPage(payload); break;
    case BridgeCommand::AccountBindSuccess: m_pSink->AccountBindSuccess(payload); break;
    case BridgeCommand::AccountRegisterSuccess: m_pSink->AccountRegisterSuccess(payload); break;
    case BridgeCommand::ShowIM: m_pSink->ShowIM(payload); break;
    case BridgeCommand::DialogBoxTopInfo: m_pSink->DialogBoxTopInfo(payload); break;
    case BridgeCommand::OpenPay: m_pSink->openPay(payload); break;
    case BridgeCommand::ClosedBox: m_pSink->closedBox(); break;
    case BridgeCommand::GetApiVersion:
    case BridgeCommand::None: break;
  }
  return S_OK;
}
