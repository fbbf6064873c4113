#pragma once
// Values crossing between page script (the system's VARIANTs) and the layer (platform::VARIANT).
// Include after "win32/win32_sdk.h", with the layer's headers before it.
#include <string>

#include "platform/com.h"

namespace platform::win32 {

// The layer's form of a value page script passed: empty, null, integers (as VT_I4 when they fit),
// numbers (VT_R8), booleans, strings, and script objects (VT_DISPATCH: the layer's object then
// forwards its calls to the script's). One reference (VT_BYREF | VT_VARIANT) is followed, never
// more. False, with `out` left VT_EMPTY, for a type the layer has no form for.
bool ToLayerVariant(const ::VARIANT& in, platform::VARIANT* out);

// The system's form of a value the layer hands back to page script. A layer object that wraps a
// script object goes back as that script object; any other layer object has no system form.
// False, with `out` left VT_EMPTY, when there is no form for it.
bool ToSystemVariant(const platform::VARIANT& in, ::VARIANT* out);

// The text of a system VARIANT holding a string (VT_BSTR, VT_BYREF | VT_BSTR, or one reference
// to a variant holding either); false for anything else.
bool SystemVariantText(const ::VARIANT* v, std::wstring* out);
// The number of a system VARIANT holding a 32-bit integer (directly or through one reference).
bool SystemVariantInt(const ::VARIANT* v, long* out);

// A system BSTR's text (empty for null).
inline std::wstring SystemBstrText(::BSTR s) { return s ? std::wstring(s, ::SysStringLen(s)) : std::wstring(); }

}  // namespace platform::win32
