#pragma once
// The page's own dialogs in a WebKit view.
#include <webkit2/webkit2.h>

namespace platform::gtk {

// Answers a page's dialog (alert, confirm, prompt, leave page) without showing anything, as a
// silent browser does; returns TRUE, the signal's "handled".
gboolean AnswerScriptDialogSilently(WebKitScriptDialog* dialog);

}  // namespace platform::gtk
