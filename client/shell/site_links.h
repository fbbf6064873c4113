#pragma once
// The operator's addresses. Hosts are build settings; paths and queries are fixed.
#include <string>

#include "build_settings.h"

#define DKMR_WIDEN2(x) L##x
#define DKMR_WIDEN(x) DKMR_WIDEN2(x)

inline std::wstring OperatorSite() { return DKMR_WIDEN(DKMR_OPERATOR_SITE); }
inline std::wstring HomePageUrl() { return DKMR_WIDEN(DKMR_OFFICIAL_SITE); }
inline std::wstring RechargePageUrl() { return std::wstring(DKMR_WIDEN(DKMR_PAY_SITE)) + L"?g=dkmr"; }
inline std::wstring ServicePageUrl() { return std::wstring(DKMR_WIDEN(DKMR_MAIN_SITE)) + L"/kefu/"; }
inline std::wstring ForumPageUrl() { return DKMR_WIDEN(DKMR_FORUM_SITE); }
