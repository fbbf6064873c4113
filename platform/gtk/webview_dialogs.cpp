/*
 * Answers each WebKit script dialog type without showing it. An alert needs no answer. Confirm and
 * leave-page dialogs take the confirmed value of SuppressedAnswer for their kind, and a prompt
 * gets text only when the suppressed answer has some. Returning TRUE in every case tells WebKit
 * the dialog was handled.
 */
#include "gtk/webview_dialogs.h"

#include "core/script_dialog.h"
#include "platform/text.h"

namespace platform::gtk {

gboolean AnswerScriptDialogSilently(WebKitScriptDialog* dialog) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  switch (type) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, SuppressedAnswer(ScriptDialogKind::Confirm).confirmed);
      break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, SuppressedAnswer(ScriptDialogKind::LeavePage).confirmed);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT: {
      // Without a text the page's prompt() gives null.
      const ScriptDialogAnswer answer = SuppressedAnswer(ScriptDialogKind::Prompt);
      if (answer.hasText) webkit_script_dialog_prompt_set_text(dialog, WideToUtf8(answer.text).c_str());
      break;
    }
    default:
      break;
  }
  return TRUE;
}

}  // namespace platform::gtk
