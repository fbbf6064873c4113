#pragma once
// The page protocol of window.external: method names, argument unpacking and command keywords.
// Plain string handling, free of any browser.
#include <string>
#include <string_view>

#include "platform/com.h"

constexpr platform::DISPID DISPID_WD_JAPI = 1000;
constexpr platform::DISPID DISPID_API_CLOSE = 1001;

// The two methods script can call, as their names are written in the protocol.
inline constexpr wchar_t kMethodWdJapi[] = L"WD_JAPI";
inline constexpr wchar_t kMethodApiClose[] = L"API_close";

// What "getApiVersion" returns to the page.
inline constexpr wchar_t kApiVersionKeyword[] = L"getApiVersion";
inline constexpr wchar_t kApiVersion[] = L"1";

// The dispatch id of a method name in any letter case; false for any other name.
bool LookupBridgeMethod(std::wstring_view name, platform::DISPID* id);

enum class BridgeCommand {
  None,
  GetApiVersion,
  OpenGame,
  ShowBindBtn,
  CloseBindPage,
  AccountBindSuccess,
  AccountRegisterSuccess,
  ShowIM,
  DialogBoxTopInfo,
  OpenPay,
  ClosedBox,
};

// The command of a command word: the first keyword, in the protocol's fixed order, that occurs
// anywhere inside the word (case-sensitive); None when no keyword occurs.
BridgeCommand MatchBridgeCommand(std::wstring_view word);

// Unpacks the arguments of a WD_JAPI call (DISPPARAMS hold them last-first): with exactly two, the
// command word is the first and the payload the second; otherwise the word is the last one and the
// payload empty. Refuses a call without arguments (E_INVALIDARG) and one whose word is not a
// string, or whose payload is neither a string nor absent (DISP_E_TYPEMISMATCH). A null string, and
// a payload that is undefined or null in the page (VT_EMPTY, VT_NULL), read as empty.
platform::HRESULT UnpackBridgeArguments(const platform::DISPPARAMS* params, std::wstring* word, std::wstring* payload);
