#pragma once
// The test seam for the log host, linked only into test programs (target
// dkmr_log_site_for_tests): its UsageLogHost takes the place of the build setting's.
//
// The host is, in this order: the one set with SetUsageLogHostForTests, the environment variable
// DKMR_TEST_LOG_SITE (for test programs started as child processes), the build setting.
#include <string>

void SetUsageLogHostForTests(const std::wstring& host);
