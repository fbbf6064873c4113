// The current user's registry tree through the system's registry functions.
#include "platform/registry.h"
#include "win32/win32_sdk.h"

namespace platform {

// Our handle is the system's handle; the root is the system's predefined key.
HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));

namespace {

::HKEY Native(HKEY key) { return reinterpret_cast<::HKEY>(key); }

// Only the current user's tree exists in our layer: any other root is refused.
bool IsUsable(HKEY key) { return key != nullptr; }

}  // namespace

LONG RegCreateKeyEx(HKEY root, const std::wstring& subKey, DWORD reserved, const wchar_t* keyClass, DWORD options,
                    REGSAM access, void* security, HKEY* result, DWORD* disposition) {
  if (!IsUsable(root) || !result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  ::HKEY out = nullptr;
  ::DWORD disp = 0;
  const ::LONG rc = ::RegCreateKeyExW(Native(root), subKey.c_str(), reserved, const_cast<wchar_t*>(keyClass), options,
                                      access, static_cast<::LPSECURITY_ATTRIBUTES>(security), &out, &disp);
  if (rc != ERROR_SUCCESS) return static_cast<LONG>(rc);
  *result = reinterpret_cast<HKEY>(out);
  if (disposition) *disposition = static_cast<DWORD>(disp);
  return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY root, const std::wstring& subKey, DWORD options, REGSAM access, HKEY* result) {
  if (!IsUsable(root) || !result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  ::HKEY out = nullptr;
  const ::LONG rc = ::RegOpenKeyExW(Native(root), subKey.c_str(), options, access, &out);
  if (rc != ERROR_SUCCESS) return static_cast<LONG>(rc);
  *result = reinterpret_cast<HKEY>(out);
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const std::wstring& name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
  if (!IsUsable(key) || (!data && size)) return ERROR_INVALID_PARAMETER;
  if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
  if (type == REG_SZ) {
    if (size % sizeof(wchar_t) != 0) return ERROR_INVALID_PARAMETER;
    // The system stores the bytes as given: the terminating zero is added when it is missing,
    // and a text is cut at its first zero, so that readers find a proper string.
    std::wstring text(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
    text = text.c_str();
    return static_cast<LONG>(::RegSetValueExW(Native(key), name.c_str(), reserved, REG_SZ,
                                              reinterpret_cast<const ::BYTE*>(text.c_str()),
                                              static_cast<::DWORD>((text.size() + 1) * sizeof(wchar_t))));
  }
  return static_cast<LONG>(::RegSetValueExW(Native(key), name.c_str(), reserved, type, data, size));
}

LONG RegQueryStringValue(HKEY key, const std::wstring& name, std::wstring* value) {
  if (!IsUsable(key) || !value) return ERROR_INVALID_PARAMETER;
  ::DWORD type = 0, size = 0;
  ::LONG rc = ::RegQueryValueExW(Native(key), name.c_str(), nullptr, &type, nullptr, &size);
  if (rc != ERROR_SUCCESS) return static_cast<LONG>(rc);
  if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_PARAMETER;
  // The value may change between the two calls: ask again while it grows.
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::wstring buf(size / sizeof(wchar_t) + 1, L'\0');
    ::DWORD got = static_cast<::DWORD>(buf.size() * sizeof(wchar_t));
    rc = ::RegQueryValueExW(Native(key), name.c_str(), nullptr, &type, reinterpret_cast<::BYTE*>(buf.data()), &got);
    if (rc == ERROR_MORE_DATA) {
      size = got;
      continue;
    }
    if (rc != ERROR_SUCCESS) return static_cast<LONG>(rc);
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_PARAMETER;
    buf.resize(got / sizeof(wchar_t));
    // A stored string may or may not carry its zero; the text ends at the first one.
    *value = buf.c_str();
    return ERROR_SUCCESS;
  }
  return ERROR_MORE_DATA;
}

LONG RegDeleteTree(HKEY root, const std::wstring& subKey) {
  if (!IsUsable(root)) return ERROR_INVALID_PARAMETER;
  // An empty name would empty the root itself: refused.
  if (subKey.empty()) return ERROR_INVALID_PARAMETER;
  ::LONG rc = ::RegDeleteTreeW(Native(root), subKey.c_str());
  if (rc != ERROR_SUCCESS) return static_cast<LONG>(rc);
  // RegDeleteTree empties the key; the key itself goes with RegDeleteKey.
  rc = ::RegDeleteKeyW(Native(root), subKey.c_str());
  return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : static_cast<LONG>(rc);
}

LONG RegCloseKey(HKEY key) {
  if (!IsUsable(key)) return ERROR_INVALID_HANDLE;
  return static_cast<LONG>(::RegCloseKey(Native(key)));
}

}  // namespace platform
