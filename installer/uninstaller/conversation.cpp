/*
 * Sends every line to standard output and, when dialogs are on, also shows questions and outcomes
 * in message boxes that share one caption.
 */
#include "conversation.h"

#include <cstdio>

#include "platform/app.h"
#include "platform/text.h"

namespace unists {
namespace {

// The platform's warning icon for message boxes (MB_ICONWARNING).
constexpr platform::UINT kIconWarning = 0x30;

}  // namespace

void Conversation::Say(const std::wstring& line) const {
  // Converted to UTF-8 and flushed at once, so a script reading the output sees each line as soon
  // as it is said.
  std::printf("%s\n", platform::WideToUtf8(line).c_str());
  std::fflush(stdout);
}

bool Conversation::Ask(const std::wstring& question) const {
  // Without dialogs nobody can answer, so the question is not even printed and counts as OK.
  if (!dialogs_) return true;
  Say(question);
  return platform::MessageBox(nullptr, question, caption_, platform::MB_OKCANCEL | platform::MB_ICONQUESTION) ==
         platform::IDOK;
}

void Conversation::Tell(const std::wstring& text, Tone tone, const std::wstring& details) const {
  Say(text);
  if (!dialogs_) return;
  const platform::UINT icon = tone == Tone::Warning ? kIconWarning : platform::MB_ICONINFORMATION;
  // The details are added only to the box; the terminal already got them through Say.
  platform::MessageBox(nullptr, details.empty() ? text : text + L"\n" + details, caption_, platform::MB_OK | icon);
}

}  // namespace unists
