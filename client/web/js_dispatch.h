#pragma once
// The script bridge: the command sink a window implements (IJSDispatch) and the script-callable
// external object that turns page calls into sink operations (CJSDispatch).
#include <string>

#include "platform/com.h"

// The page command sink. Every operation has an empty default body; a window overrides those it
// serves. Slots 1 to 4 and 9 have no command and are never called.
class IJSDispatch {
 public:
  virtual void ShowBindBtn() {}
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual void Reserved3(std::wstring, std::wstring, std::wstring) {}
  virtual void Reserved4(std::wstring, std::wstring) {}
  virtual void OpenGame(std::wstring payload) {}
  virtual void AccountRegisterSuccess(std::wstring payload) {}
  virtual void CloseBindPage(std::wstring payload) {}
  virtual void AccountBindSuccess(std::wstring payload) {}
  virtual void Reserved9(std::wstring) {}
  virtual void ShowIM(std::wstring payload) {}
  virtual void API_close() {}
  virtual void DialogBoxTopInfo(std::wstring payload) {}
  virtual void openPay(std::wstring payload) {}
  virtual void closedBox() {}

 protected:
  ~IJSDispatch() = default;
};

// The external object pages reach as window.external: WD_JAPI (command word, payload) and
// API_close. Each call runs the sink's operation synchronously, before Invoke returns. The object
// is owned by the browser site object that hands it out; its reference count frees nothing.
class CJSDispatch
    : public platform::ComObject<CJSDispatch, platform::ComLifetime::OwnedElsewhere, platform::IDispatch> {
 public:
  explicit CJSDispatch(IJSDispatch* sink);

  // IID_IDispatch (IID_IUnknown is answered by the helper).
  void* FindInterface(platform::REFIID riid);
  platform::HRESULT GetTypeInfoCount(platform::UINT* count) override;
  platform::HRESULT GetTypeInfo(platform::UINT index, platform::LCID lcid, platform::ITypeInfo** info) override;
  platform::HRESULT GetIDsOfNames(platform::REFIID riid, platform::LPOLESTR* names, platform::UINT count,
                                  platform::LCID lcid, platform::DISPID* ids) override;
  platform::HRESULT Invoke(platform::DISPID id, platform::REFIID riid, platform::LCID lcid, platform::WORD flags,
                           platform::DISPPARAMS* params, platform::VARIANT* result, platform::EXCEPINFO* excepInfo,
                           platform::UINT* argErr) override;
  ~CJSDispatch() override;

 private:
  platform::HRESULT RunCommand(platform::DISPPARAMS* params, platform::VARIANT* result);

  IJSDispatch* m_pSink;
};

// Tells the browser what the page side may answer by itself (method names, "getApiVersion").
void RegisterBridgeProfile();
