// Automation strings and variants.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/com.h"

namespace platform {

namespace {

// A BSTR points just past a 32-bit length (in characters); the text is null-terminated.
struct BstrHeader {
  // Counts characters, not bytes; SysStringLen returns it as stored.
  std::uint32_t length;
};
// The text starts right after the header, so the header's size must keep it aligned for OLECHAR.
static_assert(sizeof(BstrHeader) % alignof(OLECHAR) == 0);

// Steps back over the header from the text pointer; valid only for strings made by
// SysAllocStringLen.
BstrHeader* HeaderOf(BSTR s) { return reinterpret_cast<BstrHeader*>(s) - 1; }

}  // namespace

bool IsBadWritePtr(const void* p, std::size_t bytes) { return p == nullptr && bytes != 0; }

BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
  // Room for the header, `length` characters and the terminator: a length of 3 reserves four
  // characters after the header.
  void* mem = std::malloc(sizeof(BstrHeader) + (static_cast<std::size_t>(length) + 1) * sizeof(OLECHAR));
  if (!mem) return nullptr;
  auto* header = static_cast<BstrHeader*>(mem);
  header->length = length;
  auto* chars = reinterpret_cast<OLECHAR*>(header + 1);
  if (text && length) std::memcpy(chars, text, length * sizeof(OLECHAR));
  else if (length) std::memset(chars, 0, length * sizeof(OLECHAR));
  chars[length] = L'\0';
  return chars;
}

BSTR SysAllocString(LPCOLESTR text) {
  // Null text gives a null string, not an empty one.
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

void SysFreeString(BSTR s) {
  if (s) std::free(HeaderOf(s));
}

// A null string counts as empty.
UINT SysStringLen(BSTR s) { return s ? HeaderOf(s)->length : 0; }

void VariantInit(VARIANT* v) {
  if (v) *v = VARIANT{};
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  switch (v->vt) {
    case VT_BSTR:
      SysFreeString(v->bstrVal);
      break;
    case VT_DISPATCH:
      if (v->pdispVal) v->pdispVal->Release();
      break;
    case VT_UNKNOWN:
      if (v->punkVal) v->punkVal->Release();
      break;
    default:
      break;  // plain values and references own nothing
  }
  *v = VARIANT{};
  return S_OK;
}

bool VariantText(const VARIANT* v, std::wstring* out) {
  // Unwraps a single level of by-reference variant before reading the text.
  if (v && v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  if (!v) return false;
  if (v->vt == VT_BSTR) {
    *out = BstrText(v->bstrVal);
    return true;
  }
  if (v->vt == (VT_BYREF | VT_BSTR) && v->pbstrVal) {
    *out = BstrText(*v->pbstrVal);
    return true;
  }
  return false;
}

VARIANT BstrVariant(std::wstring_view text) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

}  // namespace platform
