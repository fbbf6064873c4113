#pragma once
// What the uninstaller says and asks. Every line goes to standard output for scripted runs; on a
// desktop the question, the outcome and any refusal also appear as message boxes.
#include <string>

namespace unists {

enum class Tone { Information, Warning };

class Conversation {
 public:
  // `dialogs`: ask and tell through the platform's message boxes as well.
  Conversation(bool dialogs, std::wstring caption) : dialogs_(dialogs), caption_(std::move(caption)) {}

  // A detail line, on the terminal only.
  void Say(const std::wstring& line) const;
  // A question with OK and Cancel; true for OK. Without dialogs nobody can answer: true.
  bool Ask(const std::wstring& question) const;
  // An outcome or a refusal. `details` (lines already said) are added to the box only.
  void Tell(const std::wstring& text, Tone tone, const std::wstring& details = {}) const;

 private:
  bool dialogs_;
  std::wstring caption_;
};

}  // namespace unists
