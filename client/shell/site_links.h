#pragma once
// The operator's addresses. Hosts are build settings; paths and queries are fixed.
#include <string>

#ifndef DKMR_OPERATOR_SITE
#define DKMR_OPERATOR_SITE "http://127.0.0.1:18080"
#endif
#ifndef DKMR_OFFICIAL_SITE
#define DKMR_OFFICIAL_SITE "http://127.0.0.1:18080/home/"
#endif
#ifndef DKMR_PAY_SITE
#define DKMR_PAY_SITE "http://127.0.0.1:18080/pay/"
#endif
#ifndef DKMR_MAIN_SITE
#define DKMR_MAIN_SITE "http://127.0.0.1:18080"
#endif
#ifndef DKMR_FORUM_SITE
#define DKMR_FORUM_SITE "http://127.0.0.1:18080/forum/"
#endif

#define DKMR_WIDEN2(x) L##x
#define DKMR_WIDEN(x) DKMR_WIDEN2(x)

inline std::wstring OperatorSite() { return DKMR_WIDEN(DKMR_OPERATOR_SITE); }
inline std::wstring HomePageUrl() { return DKMR_WIDEN(DKMR_OFFICIAL_SITE); }
inline std::wstring RechargePageUrl() { return std::wstring(DKMR_WIDEN(DKMR_PAY_SITE)) + L"?g=dkmr"; }
inline std::wstring ServicePageUrl() { return std::wstring(DKMR_WIDEN(DKMR_MAIN_SITE)) + L"/kefu/"; }
inline std::wstring ForumPageUrl() { return DKMR_WIDEN(DKMR_FORUM_SITE); }
