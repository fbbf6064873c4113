#pragma once
// The page-side rules of window.external, shared by the web-process extension and its tests:
// method names resolve in any letter case, and some calls are answered in the page itself.
// Strings are UTF-8; letter case is compared for ASCII letters only (method names are ASCII).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_case.h"

namespace platform::webext {

using platform::EqualsIgnoringCase;

struct SyncAnswer {
  std::string method;
  std::string keyword;
  std::string answer;
};

// The external method that `name` (as page script wrote it) resolves to, if any.
inline const std::string* ResolveMethod(const std::vector<std::string>& methods, std::string_view name) {
  for (const auto& m : methods)
    if (EqualsIgnoringCase(m, name)) return &m;
  return nullptr;
}

// One script argument: its text when it is a string (undefined and null count as the empty
// string), nothing otherwise.
using ScriptArg = std::optional<std::string>;

// The command word of a call: the first of exactly two arguments, otherwise the last one; nothing
// when there is no argument or the word (or, with two arguments, the payload) is not a string: the
// external object refuses such calls, so the page must not answer them either.
inline const ScriptArg* CommandWord(const std::vector<ScriptArg>& args) {
  if (args.empty()) return nullptr;
  if (args.size() == 2 && !args[1]) return nullptr;
  const ScriptArg& word = args.size() == 2 ? args[0] : args.back();
  return word ? &word : nullptr;
}

// The answer to a call of `method` with `args` given in the page, or nothing when the call must go
// to the external object.
inline std::optional<std::string> AnswerInPage(const std::vector<SyncAnswer>& answers, std::string_view method,
                                               const std::vector<ScriptArg>& args) {
  const ScriptArg* word = CommandWord(args);
  if (!word) return std::nullopt;
  for (const auto& a : answers) {
    if (EqualsIgnoringCase(a.method, method) && (*word)->find(a.keyword) != std::string::npos) return a.answer;
  }
  return std::nullopt;
}

}  // namespace platform::webext
