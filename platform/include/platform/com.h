#pragma once
// The component-object vocabulary the programs are written in: interface ids, IUnknown and
// IDispatch, automation strings (BSTR) and variants, dispatch parameters, and the OLE site
// interfaces through which a browser control asks its host. Declared here for our own use; the
// numbers (interface ids, variant types, results) are the platform's, since pages and products
// rely on them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "platform/window.h"

namespace platform {

using ULONG = std::uint32_t;
using LCID = DWORD;
using DISPID = LONG;
using OLECHAR = wchar_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
// Automation string: a length-prefixed, null-terminated wide string from SysAllocString. A null
// BSTR is the empty string.
using BSTR = OLECHAR*;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

// Further results.
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

// ---- Interface and class ids ----

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
  friend bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return false;
    return true;
  }
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr IID IID_NULL{};
inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleObject{0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleInPlaceActiveObject{0x00000117, 0x0000, 0x0000,
                                                 {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleClientSite{0x00000118, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleContainer{0x0000011B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDropTarget{0x00000122, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDocHostUIHandler{0xBD3F23C0, 0xD43E, 0x11CF,
                                           {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};

// ---- Reference counts ----

// Atomic increment and decrement; both return the new value.
inline LONG InterlockedIncrement(LONG volatile* v) { return __atomic_add_fetch(v, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(LONG volatile* v) { return __atomic_sub_fetch(v, 1, __ATOMIC_SEQ_CST); }

// Whether `bytes` bytes at p may not be written. This platform can only tell a null pointer;
// every other address counts as writable.
bool IsBadWritePtr(const void* p, std::size_t bytes);

// ---- Interfaces ----

// Objects are freed by their own Release. The virtual destructor lets an owner that holds an
// object outright (not by reference count) delete it through its interface.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual ~IUnknown() = default;
};

struct ITypeInfo;  // never handed out here
struct VARIANT;

struct DISPPARAMS {
  VARIANT* rgvarg = nullptr;          // arguments, last one first
  DISPID* rgdispidNamedArgs = nullptr;
  UINT cArgs = 0;
  UINT cNamedArgs = 0;
};

struct EXCEPINFO {
  WORD wCode = 0;
  BSTR bstrSource = nullptr;
  BSTR bstrDescription = nullptr;
  HRESULT scode = 0;
};

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) = 0;
};

// ---- Strings and variants ----

BSTR SysAllocString(LPCOLESTR text);
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
inline BSTR SysAllocString(std::wstring_view text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}
void SysFreeString(BSTR s);
UINT SysStringLen(BSTR s);
// The text of a BSTR (empty for null).
inline std::wstring BstrText(BSTR s) { return s ? std::wstring(s, SysStringLen(s)) : std::wstring(); }

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_VARIANT = 12;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_BYREF = 0x4000;

// A value of one of the types above. A default-constructed VARIANT is VT_EMPTY.
struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  WORD wReserved1 = 0;
  WORD wReserved2 = 0;
  WORD wReserved3 = 0;
  union {
    std::int64_t llVal = 0;
    LONG lVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    VARIANT* pvarVal;      // VT_BYREF | VT_VARIANT
    BSTR* pbstrVal;        // VT_BYREF | VT_BSTR
    VARIANT_BOOL* pboolVal;
    void* byref;
  };
};

void VariantInit(VARIANT* v);
// Frees what the variant owns (its BSTR, its reference on an object) and makes it VT_EMPTY.
HRESULT VariantClear(VARIANT* v);
// A variant holding a copy of `text` as a BSTR.
VARIANT BstrVariant(std::wstring_view text);

// The text of a variant that holds a string: VT_BSTR, VT_BYREF | VT_BSTR, or one reference to a
// variant holding either (VT_BYREF | VT_VARIANT). False for anything else; references are
// followed once only, so a variant pointing at itself cannot loop.
bool VariantText(const VARIANT* v, std::wstring* out);

// ---- Holders ----

// Holds one reference on an interface pointer.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  // Shares `p`: takes a reference of its own.
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  // Takes over a reference the caller already holds (an out value, a new object's first one).
  static ComPtr Adopt(T* p) {
    ComPtr c;
    c.p_ = p;
    return c;
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ComPtr& operator=(ComPtr o) noexcept {
    T* t = p_;
    p_ = o.p_;
    o.p_ = t;
    return *this;
  }
  ~ComPtr() { Reset(); }
  void Reset() {
    if (T* p = p_) {
      p_ = nullptr;
      p->Release();
    }
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters: releases what is held and hands out the slot.
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  T* Detach() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

 private:
  T* p_ = nullptr;
};

// Asks `from` for interface `iid` of type Q; empty when it has none.
template <class Q, class T>
ComPtr<Q> QueryAs(T* from, REFIID iid) {
  ComPtr<Q> out;
  if (from && FAILED(from->QueryInterface(iid, out.PutVoid()))) out.Reset();
  return out;
}

// ---- Objects ----

// What the last Release does to an object.
enum class ComLifetime {
  DeleteOnLastRelease,  // an ordinary object: it frees itself
  OwnedElsewhere,       // the count is kept, but an owner deletes the object
};

// Reference counting and QueryInterface for an object implementing `Interfaces` (the first one
// is its primary part, which also answers IID_IUnknown). `Derived` lists what it answers in
//   void* FindInterface(REFIID riid);
// returning the matching part of itself, or null. QueryInterface refuses an out pointer that may
// not be written (E_INVALIDARG), clears the out value first, and takes a reference on success.
// The count changes by interlocked operations only.
template <class Derived, ComLifetime Lifetime, class Primary, class... Others>
class ComObject : public Primary, public Others... {
 public:
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (IsBadWritePtr(out, 4)) return E_INVALIDARG;
    *out = nullptr;
    void* part = riid == IID_IUnknown ? static_cast<Primary*>(this) : static_cast<Derived*>(this)->FindInterface(riid);
    if (!part) return E_NOINTERFACE;
    *out = part;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG Release() override {
    LONG n = InterlockedDecrement(&refs_);
    if constexpr (Lifetime == ComLifetime::DeleteOnLastRelease) {
      if (n == 0) delete this;
    }
    return static_cast<ULONG>(n);
  }
  LONG RefCount() const { return refs_; }

 private:
  LONG refs_ = 0;
};

// ---- OLE document hosting ----

struct IMoniker : IUnknown {};
struct IOleContainer : IUnknown {};
struct IDropTarget : IUnknown {};
struct IDataObject : IUnknown {};
struct IOleCommandTarget : IUnknown {};
struct IOleInPlaceUIWindow : IUnknown {};
struct IOleInPlaceFrame : IOleInPlaceUIWindow {};

// The host side of an embedded object: what the object asks its container.
struct IOleClientSite : IUnknown {
  virtual HRESULT SaveObject() = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** out) = 0;
  virtual HRESULT GetContainer(IOleContainer** out) = 0;
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(BOOL show) = 0;
  virtual HRESULT RequestNewObjectLayout() = 0;
};

// The object side: the part of an embedded object through which its client site is exchanged.
struct IOleObject : IUnknown {
  virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
  virtual HRESULT GetClientSite(IOleClientSite** out) = 0;
  virtual HRESULT Close(DWORD saveOption) = 0;
};

// Keyboard forwarding into an active object.
struct IOleInPlaceActiveObject : IUnknown {
  virtual HRESULT TranslateAccelerator(MSG* msg) = 0;
};

// Host flags of the document host information.
constexpr DWORD DOCHOSTUIFLAG_DIALOG = 0x1;
constexpr DWORD DOCHOSTUIFLAG_DISABLE_HELP_MENU = 0x2;
constexpr DWORD DOCHOSTUIFLAG_NO3DBORDER = 0x4;
constexpr DWORD DOCHOSTUIFLAG_SCROLL_NO = 0x8;
constexpr DWORD DOCHOSTUIDBLCLK_DEFAULT = 0;

struct DOCHOSTUIINFO {
  ULONG cbSize = 0;
  DWORD dwFlags = 0;
  DWORD dwDoubleClick = 0;
  OLECHAR* pchHostCss = nullptr;
  OLECHAR* pchHostNS = nullptr;
};

// Context-menu kinds passed to ShowContextMenu.
constexpr DWORD CONTEXT_MENU_DEFAULT = 0;

// What the browser's document host asks its host about menus, borders, scroll bars, keys and
// the page's external object.
struct IDocHostUIHandler : IUnknown {
  virtual HRESULT ShowContextMenu(DWORD id, POINT* pt, IUnknown* commandTarget, IDispatch* object) = 0;
  virtual HRESULT GetHostInfo(DOCHOSTUIINFO* info) = 0;
  virtual HRESULT ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* target,
                         IOleInPlaceFrame* frame, IOleInPlaceUIWindow* doc) = 0;
  virtual HRESULT HideUI() = 0;
  virtual HRESULT UpdateUI() = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;
  virtual HRESULT OnDocWindowActivate(BOOL activate) = 0;
  virtual HRESULT OnFrameWindowActivate(BOOL activate) = 0;
  virtual HRESULT ResizeBorder(const RECT* border, IOleInPlaceUIWindow* window, BOOL frameWindow) = 0;
  virtual HRESULT TranslateAccelerator(MSG* msg, const GUID* group, DWORD commandId) = 0;
  virtual HRESULT GetOptionKeyPath(LPOLESTR* key, DWORD reserved) = 0;
  virtual HRESULT GetDropTarget(IDropTarget* dropTarget, IDropTarget** out) = 0;
  virtual HRESULT GetExternal(IDispatch** out) = 0;
  virtual HRESULT TranslateUrl(DWORD translate, LPOLESTR url, LPOLESTR* out) = 0;
  virtual HRESULT FilterDataObject(IDataObject* in, IDataObject** out) = 0;
};

// Releases the unused component libraries; nothing to release on this platform.
inline void CoFreeUnusedLibraries() {}

}  // namespace platform
