#pragma once
// The browser site object each web window puts in place of the control's own client site, so
// that the document host behaves the client's way: no context menu, no 3-D border, scroll bars
// only where allowed, and the window's script bridge as the page's external object. Operations a
// site has no own answer for go to the control's previous site (the default site) and its UI
// handler, with fixed answers when those are absent.
#include <memory>

#include "platform/com.h"

class CWebCtrlInterFace
    : public platform::ComObject<CWebCtrlInterFace, platform::ComLifetime::DeleteOnLastRelease,
                                 platform::IOleClientSite, platform::IDocHostUIHandler> {
 public:
  CWebCtrlInterFace();

  // IOleClientSite
  platform::HRESULT SaveObject() override;
  platform::HRESULT GetMoniker(platform::DWORD assign, platform::DWORD whichMoniker, platform::IMoniker** out) override;
  platform::HRESULT GetContainer(platform::IOleContainer** out) override;
  platform::HRESULT ShowObject() override;
  platform::HRESULT OnShowWindow(platform::BOOL show) override;
  platform::HRESULT RequestNewObjectLayout() override;
  ~CWebCtrlInterFace() override;

  // IDocHostUIHandler
  platform::HRESULT ShowContextMenu(platform::DWORD id, platform::POINT* pt, platform::IUnknown* commandTarget,
                                    platform::IDispatch* object) override;
  platform::HRESULT GetHostInfo(platform::DOCHOSTUIINFO* info) override;
  platform::HRESULT ShowUI(platform::DWORD id, platform::IOleInPlaceActiveObject* active,
                           platform::IOleCommandTarget* target, platform::IOleInPlaceFrame* frame,
                           platform::IOleInPlaceUIWindow* doc) override;
  platform::HRESULT HideUI() override;
  platform::HRESULT UpdateUI() override;
  platform::HRESULT EnableModeless(platform::BOOL enable) override;
  platform::HRESULT OnDocWindowActivate(platform::BOOL activate) override;
  platform::HRESULT OnFrameWindowActivate(platform::BOOL activate) override;
  platform::HRESULT ResizeBorder(const platform::RECT* border, platform::IOleInPlaceUIWindow* window,
                                 platform::BOOL frameWindow) override;
  platform::HRESULT TranslateAccelerator(platform::MSG* msg, const platform::GUID* group,
                                         platform::DWORD commandId) override;
  platform::HRESULT GetOptionKeyPath(platform::LPOLESTR* key, platform::DWORD reserved) override;
  platform::HRESULT GetDropTarget(platform::IDropTarget* dropTarget, platform::IDropTarget** out) override;
  platform::HRESULT GetExternal(platform::IDispatch** out) override;
  platform::HRESULT TranslateUrl(platform::DWORD translate, platform::LPOLESTR url, platform::LPOLESTR* out) override;
  platform::HRESULT FilterDataObject(platform::IDataObject* in, platform::IDataObject** out) override;

  // IID_IOleClientSite: the primary part; IID_IDocHostUIHandler: the secondary part.
  void* FindInterface(platform::REFIID riid);

  // Takes `site` (may be null) as the default site to forward to: holds a reference on it and on
  // its UI handler, if it has one; null releases both.
  void SetDefaultClientSite(platform::IOleClientSite* site);
  platform::IOleClientSite* DefaultSite() const { return m_pDefaultSite.Get(); }
  platform::IDocHostUIHandler* DefaultUIHandler() const { return m_pDefaultUIHandler.Get(); }

  // The page's external object: owned outright (its own count never frees it) and deleted when
  // the site object goes. Null for a window whose pages get none.
  void SetExternal(std::unique_ptr<platform::IDispatch> external) { m_pExternal = std::move(external); }
  platform::IDispatch* External() const { return m_pExternal.get(); }

  // Non-zero: the document shows no scroll bars.
  int m_bNoScroll = 1;

 private:
  // Declared so that destruction releases the default site, then its UI handler, then deletes the
  // external object.
  std::unique_ptr<platform::IDispatch> m_pExternal;
  platform::ComPtr<platform::IDocHostUIHandler> m_pDefaultUIHandler;
  platform::ComPtr<platform::IOleClientSite> m_pDefaultSite;
};

// Puts `site` in place of the control's client site, keeping the control's previous site for
// forwarding. Each failing step ends the installation silently. `site` may be null (then nothing
// is installed).
void InstallWebCtrlSite(platform::IUnknown* control, CWebCtrlInterFace* site);
