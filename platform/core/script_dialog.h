#pragma once
// The page's own dialogs (alert, confirm, prompt and the leave-page question) and what a page
// gets back from one that a silent browser does not show.
#include <string>

namespace platform {

enum class ScriptDialogKind { Alert, Confirm, Prompt, LeavePage };

struct ScriptDialogAnswer {
  bool confirmed = false;  // confirm: OK was chosen; leave page: the page may be left
  bool hasText = false;    // prompt: a text was entered (false: the page gets null)
  std::wstring text;
};

// A dialog that is not shown answers as one the user dismissed: alert returns at once, confirm
// gives false, prompt gives null, and the page is left without asking (a navigation goes on).
inline ScriptDialogAnswer SuppressedAnswer(ScriptDialogKind kind) {
  ScriptDialogAnswer answer;
  answer.confirmed = kind == ScriptDialogKind::LeavePage;
  return answer;
}

}  // namespace platform
