#pragma once
// Reference counting and QueryInterface for the system's own COM interfaces (the SDK's IUnknown
// family, stdcall), for the small objects the browser engine hands to the WebBrowser control.
// Include after "win32/win32_sdk.h".
#include <atomic>

// A method of a system interface, with the system's result type (the layer's HRESULT and ULONG
// differ from the SDK's inside namespace platform).
#define BROWSER_COM_METHOD ::HRESULT STDMETHODCALLTYPE
#define BROWSER_COM_METHOD_(type) type STDMETHODCALLTYPE

namespace platform::win32 {

// How many of these objects are alive in the process: a view that is gone leaves none behind.
inline std::atomic<long>& LiveBrowserComObjects() {
  static std::atomic<long> count{0};
  return count;
}

// `Derived` answers `void* Find(const ::IID& iid)` with the matching part of itself or null;
// `Primary` answers ::IID_IUnknown. The first reference is the creator's (the count starts at 1).
template <class Derived, class Primary, class... Others>
class NativeComObject : public Primary, public Others... {
 public:
  NativeComObject() { ++LiveBrowserComObjects(); }
  NativeComObject(const NativeComObject&) = delete;
  NativeComObject& operator=(const NativeComObject&) = delete;

  BROWSER_COM_METHOD QueryInterface(const ::IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == ::IID_IUnknown ? static_cast<Primary*>(this) : static_cast<Derived*>(this)->Find(iid);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  BROWSER_COM_METHOD_(::ULONG) AddRef() override { return static_cast<::ULONG>(++refs_); }
  BROWSER_COM_METHOD_(::ULONG) Release() override {
    const long n = --refs_;
    if (n == 0) delete this;  // the destructor is virtual
    return static_cast<::ULONG>(n);
  }

 protected:
  virtual ~NativeComObject() { --LiveBrowserComObjects(); }

 private:
  std::atomic<long> refs_{1};
};

// Holds one reference on a system interface.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  static Ref Adopt(T* p) {
    Ref r;
    r.p_ = p;
    return r;
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  Ref& operator=(Ref o) noexcept {
    T* t = p_;
    p_ = o.p_;
    o.p_ = t;
    return *this;
  }
  ~Ref() { Reset(); }
  void Reset() {
    if (T* p = p_) {
      p_ = nullptr;
      p->Release();
    }
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

 private:
  T* p_ = nullptr;
};

// Asks `from` for interface `iid`; empty when it has none.
template <class Q, class T>
Ref<Q> Query(T* from, const ::IID& iid) {
  Ref<Q> out;
  if (from && FAILED(from->QueryInterface(iid, out.PutVoid()))) out.Reset();
  return out;
}

}  // namespace platform::win32
