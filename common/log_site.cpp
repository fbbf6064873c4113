// Kept alone in its file so that a test program can link its own UsageLogHost in its place.
#include "common/log_site.h"

#include "build_settings.h"
#include "platform/text.h"

std::wstring UsageLogHost() { return platform::Utf8ToWide(DKMR_LOG_SITE); }
