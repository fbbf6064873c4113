#pragma once
// Which of WebKit's load failures the host hears about as navigation errors.
#include <webkit2/webkit2.h>

namespace platform::gtk {

// True for a load that failed (no connection, no such host, a broken answer, a refused scheme);
// false for loads that were stopped, replaced by a newer navigation, or turned into a download or
// a refused policy decision: those are not failures of the page.
inline bool IsNavigationError(const GError* error) {
  if (!error) return false;
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return false;
  if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
    return false;
  if (g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD)) return false;
  return true;
}

}  // namespace platform::gtk
