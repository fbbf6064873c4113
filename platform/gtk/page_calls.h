#pragma once
// The program's side of the page messages (webext/page_messages.h): what the page side is told,
// and a page's call of window.external run through the control.
#include <glib.h>

#include "core/browser_backend.h"

namespace platform::gtk {

// The extension's initialisation data: the external object's names and in-page answers.
GVariant* PageInitData();
// The per-page message body: the same, and whether this page has an external object.
GVariant* PageHostData(bool hasExternal);

// Runs one call message from the page through `events` (GetIDsOfNames, Invoke); a message that is
// not a well-formed call is dropped. The call's result stays in the program: the page side has
// already answered what must be answered at once.
void RunPageCall(GVariant* message, BrowserViewEvents& events);

}  // namespace platform::gtk
