#pragma once
// The log host that usage reports go to.
#include <string>

// The build's LOG_SITE setting. Nothing at run time changes it; test programs link a seam of
// their own in its place (common/testing/log_site_for_tests.h).
std::wstring UsageLogHost();
