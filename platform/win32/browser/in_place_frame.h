#pragma once
// The frame the WebBrowser control is told it sits in while in-place active: the host's top-level
// window. It offers no menus, tool space or status line. Include after "win32/win32_sdk.h".
#include <oleidl.h>

#include "win32/browser/com_object.h"

namespace platform::win32 {

class InPlaceFrame final : public NativeComObject<InPlaceFrame, ::IOleInPlaceFrame> {
 public:
  explicit InPlaceFrame(::HWND window) : window_(window) {}

  void* Find(const ::IID& iid) {
    if (iid == ::IID_IOleWindow || iid == ::IID_IOleInPlaceUIWindow || iid == ::IID_IOleInPlaceFrame)
      return static_cast<::IOleInPlaceFrame*>(this);
    return nullptr;
  }

  // IOleWindow
  BROWSER_COM_METHOD GetWindow(::HWND* out) override;
  BROWSER_COM_METHOD ContextSensitiveHelp(::BOOL) override { return E_NOTIMPL; }
  // IOleInPlaceUIWindow
  BROWSER_COM_METHOD GetBorder(::LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  BROWSER_COM_METHOD RequestBorderSpace(::LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  BROWSER_COM_METHOD SetBorderSpace(::LPCBORDERWIDTHS) override { return S_OK; }
  BROWSER_COM_METHOD SetActiveObject(::IOleInPlaceActiveObject*, ::LPCOLESTR) override { return S_OK; }
  // IOleInPlaceFrame
  BROWSER_COM_METHOD InsertMenus(::HMENU, ::LPOLEMENUGROUPWIDTHS) override { return S_OK; }
  BROWSER_COM_METHOD SetMenu(::HMENU, ::HOLEMENU, ::HWND) override { return S_OK; }
  BROWSER_COM_METHOD RemoveMenus(::HMENU) override { return S_OK; }
  BROWSER_COM_METHOD SetStatusText(::LPCOLESTR) override { return S_OK; }
  BROWSER_COM_METHOD EnableModeless(::BOOL) override { return S_OK; }
  // The SDK declared this method while its A/W macro was still in force (see win32_sdk.h).
  BROWSER_COM_METHOD TranslateAcceleratorW(::LPMSG, ::WORD) override { return S_FALSE; }

 private:
  ~InPlaceFrame() override = default;
  ::HWND window_;
};

}  // namespace platform::win32
