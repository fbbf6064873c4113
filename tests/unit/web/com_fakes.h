/*
 * The fakes keep reference counts as plain counters whose Release never deletes anything, so a
 * test owns every fake and checks balance by reading refs, which returns to its starting value
 * once each AddRef has been matched. Calls on the default site are appended by name, in order, to
 * a log and answered with one fixed code, so a test can see which calls arrived and what they got
 * back. Control holds one counted reference to the site it was given and releases it in its
 * destructor, so a site fake must outlive any control holding it. External reports its own
 * destruction through a counter the caller owns.
 */
#pragma once
// Test doubles for the site object's neighbours: a default client site (optionally with a UI
// handler) whose answers are all one chosen code, an external object that counts what happens to
// it, and a browser control that only exchanges client sites.
#include <string>
#include <vector>

#include "platform/browser.h"
#include "platform/com.h"

namespace fakes {

using namespace platform;

// Every answer of the default site and its handler is `answer`; each call is logged by name.
class DefaultSite : public IOleClientSite, public IDocHostUIHandler {
 public:
  DefaultSite(bool withHandler, HRESULT answer) : withHandler_(withHandler), answer_(answer) {}
  LONG refs = 0;
  std::vector<std::string> calls;
  // Only GetDropTarget gives this answer, apart from answer_, so a test can vary it while every
  // other call stays fixed.
  HRESULT dropTargetAnswer = S_OK;

  // IUnknown resolves through the IOleClientSite base, so every identity query gives the same
  // pointer. The handler interface is offered only when withHandler_ is set, and each success adds
  // one to refs.
  HRESULT QueryInterface(REFIID riid, void** out) override {
    *out = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) *out = static_cast<IOleClientSite*>(this);
    else if (withHandler_ && riid == IID_IDocHostUIHandler) *out = static_cast<IDocHostUIHandler*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  // Counts down without deleting, so a caller that releases too often drives refs below zero,
  // where a test sees it directly.
  ULONG Release() override { return --refs; }
  HRESULT SaveObject() override { return Log("SaveObject"); }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return Log("GetMoniker"); }
  HRESULT GetContainer(IOleContainer**) override { return Log("GetContainer"); }
  HRESULT ShowObject() override { return Log("ShowObject"); }
  HRESULT OnShowWindow(BOOL) override { return Log("OnShowWindow"); }
  HRESULT RequestNewObjectLayout() override { return Log("RequestNewObjectLayout"); }
  HRESULT ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return Log("ShowContextMenu"); }
  HRESULT GetHostInfo(DOCHOSTUIINFO*) override { return Log("GetHostInfo"); }
  HRESULT ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*, IOleInPlaceUIWindow*) override {
    return Log("ShowUI");
  }
  HRESULT HideUI() override { return Log("HideUI"); }
  HRESULT UpdateUI() override { return Log("UpdateUI"); }
  HRESULT EnableModeless(BOOL) override { return Log("EnableModeless"); }
  HRESULT OnDocWindowActivate(BOOL) override { return Log("OnDocWindowActivate"); }
  HRESULT OnFrameWindowActivate(BOOL) override { return Log("OnFrameWindowActivate"); }
  HRESULT ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) override { return Log("ResizeBorder"); }
  HRESULT TranslateAccelerator(MSG*, const GUID*, DWORD) override { return Log("TranslateAccelerator"); }
  HRESULT GetOptionKeyPath(LPOLESTR*, DWORD) override { return Log("GetOptionKeyPath"); }
  HRESULT GetDropTarget(IDropTarget*, IDropTarget**) override {
    calls.push_back("GetDropTarget");
    return dropTargetAnswer;
  }
  HRESULT GetExternal(IDispatch**) override { return Log("GetExternal"); }
  HRESULT TranslateUrl(DWORD, LPOLESTR, LPOLESTR*) override { return Log("TranslateUrl"); }
  HRESULT FilterDataObject(IDataObject*, IDataObject**) override { return Log("FilterDataObject"); }

 private:
  // Records the call name in order and returns the one shared answer.
  HRESULT Log(const char* name) {
    calls.push_back(name);
    return answer_;
  }
  bool withHandler_;
  HRESULT answer_;
};

// An external object that reports its references and its deletion.
class External : public IDispatch {
 public:
  explicit External(int* deletions) : deletions_(deletions) {}
  // Increments the caller-owned counter, which must outlive this object, so a test can tell
  // whether and how often a delete ran.
  ~External() override { ++*deletions_; }
  LONG refs = 0;
  // Refuses every interface, IUnknown included, after clearing the out pointer.
  HRESULT QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

 private:
  int* deletions_;
};

// A browser control that answers IWebBrowser2 and (optionally) IOleObject; it keeps the client
// site it is given, as the real control does.
class Control : public IWebBrowser2, public IOleObject {
 public:
  bool answersBrowser = true;
  bool answersOleObject = true;
  HRESULT getClientSiteAnswer = S_OK;
  IOleClientSite* previousSite = nullptr;  // what GetClientSite hands out
  IOleClientSite* site = nullptr;          // what SetClientSite installed (one reference held)
  LONG refs = 0;
  int setClientSiteCalls = 0;

  // Drops the one reference SetClientSite took, so the site object must still exist when the
  // control is destroyed.
  ~Control() override {
    if (site) site->Release();
  }
  HRESULT QueryInterface(REFIID riid, void** out) override {
    *out = nullptr;
    // IUnknown is answered through the IWebBrowser2 base even when answersBrowser is false, so
    // identity queries never fail. IOleObject is offered only when answersOleObject is set.
    if (riid == IID_IUnknown || (answersBrowser && riid == IID_IWebBrowser2)) *out = static_cast<IWebBrowser2*>(this);
    else if (answersOleObject && riid == IID_IOleObject) *out = static_cast<IOleObject*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  // Taking the new reference before dropping the old one keeps the count from passing through zero
  // when the same site is set again. A null site just clears the held one.
  HRESULT SetClientSite(IOleClientSite* s) override {
    ++setClientSiteCalls;
    if (s) s->AddRef();
    if (site) site->Release();
    site = s;
    return S_OK;
  }
  // A non-S_OK answer is returned with a null out. Otherwise previousSite, possibly null, is
  // returned with one added reference that the caller must release.
  HRESULT GetClientSite(IOleClientSite** out) override {
    *out = nullptr;
    if (getClientSiteAnswer != S_OK) return getClientSiteAnswer;
    *out = previousSite;
    if (previousSite) previousSite->AddRef();
    return S_OK;
  }
  // Close succeeds without effect. The dispatch and browser methods below all answer E_NOTIMPL, so
  // only the site exchange and QueryInterface do any work.
  HRESULT Close(DWORD) override { return S_OK; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  HRESULT Navigate(BSTR, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
  HRESULT Navigate2(VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
  HRESULT Refresh() override { return E_NOTIMPL; }
  HRESULT Stop() override { return E_NOTIMPL; }
  HRESULT Quit() override { return E_NOTIMPL; }
  HRESULT put_Silent(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT get_Silent(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT get_Document(IDispatch**) override { return E_NOTIMPL; }
  HRESULT get_LocationURL(BSTR*) override { return E_NOTIMPL; }
};

}  // namespace fakes
