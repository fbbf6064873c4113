#pragma once
// The messages between the page side of the browser control (our web-process extension) and the
// control in the program: their names, their type signatures, and how each side builds and reads
// them. Both sides include this header and compile page_messages.cpp, so a message is defined
// once. A message is read only when it has exactly its signature; anything else is refused.
#include <glib.h>

#include <optional>
#include <string>
#include <vector>

#include "sync_answer.h"

namespace platform::webext {

// What the page side knows of a page: whether it has an external object, the object's method
// names (resolved in any letter case) and the calls answered in the page itself.
struct PageProfile {
  bool hasExternal = true;
  std::vector<std::string> methods;
  std::vector<SyncAnswer> answers;
};

// Program -> page side, once, as the extension's initialisation data: names and answers.
inline constexpr char kInitSignature[] = "(asa(sss))";
// Program -> page, before the page's scripts run: the whole profile.
inline constexpr char kHostMessage[] = "dkmr.host";
inline constexpr char kHostSignature[] = "(basa(sss))";
// Page -> program: one call of window.external, the method name as the page wrote it and the
// arguments in script order.
inline constexpr char kCallMessage[] = "dkmr.call";
inline constexpr char kCallSignature[] = "(sav)";
// Page -> program: script of the top-level page called window.close(); no parameters.
inline constexpr char kCloseMessage[] = "dkmr.close";

// One script value as it travels: each argument is a variant of type "s" (text), "i" (a whole
// number in 32 bits), "d" (any other number), "b" (truth value) or "y" (a marker byte: 0 undefined,
// 1 null, 2 any other value such as an object or a function, which the program refuses).
enum class ScriptValueKind { Undefined, Null, Text, Integer, Number, Boolean, Other };
struct ScriptValue {
  ScriptValueKind kind = ScriptValueKind::Undefined;
  std::string text;  // Text
  gint32 integer = 0;  // Integer
  double number = 0;   // Number
  bool boolean = false;  // Boolean
};

struct PageCall {
  std::string method;
  std::vector<ScriptValue> args;
};

// Builders return new floating variants (GLib takes them over when they are sent); readers take a
// variant of any type and return nothing unless it has the message's signature.
GVariant* EncodeInit(const PageProfile& profile);
std::optional<PageProfile> DecodeInit(GVariant* data);
GVariant* EncodeHost(const PageProfile& profile);
std::optional<PageProfile> DecodeHost(GVariant* message);
GVariant* EncodeCall(const PageCall& call);
std::optional<PageCall> DecodeCall(GVariant* message);

// How the page side's own answers read an argument: text as it is; undefined and null as the
// empty text (an absent payload is an empty one); anything else as no text at all.
ScriptArg AsScriptArg(const ScriptValue& value);

}  // namespace platform::webext
