/*
 * Builds and reads the GVariant bodies of the page messages for both processes. Names and answers
 * always travel as an "as" array and an "a(sss)" array. AddNamesAndAnswers writes them, and
 * ReadNamesAndAnswers reads them back from a given child index. Script values travel boxed in "v",
 * with marker bytes for values that have no GVariant type of their own. Each reader first checks
 * the whole signature with Is, so the child reads after it need no further checks.
 */
#include "page_messages.h"

namespace platform::webext {

namespace {

// These marker bytes are shared by EncodeValue and DecodeValue. Any other byte value decodes as
// Other, the same as kOtherMarker.
constexpr guint8 kUndefinedMarker = 0;
constexpr guint8 kNullMarker = 1;
constexpr guint8 kOtherMarker = 2;

// This only initialises and fills the builders. The g_variant_new call that consumes them ends
// them, so every caller must pass both to it.
void AddNamesAndAnswers(GVariantBuilder* names, GVariantBuilder* answers, const PageProfile& p) {
  g_variant_builder_init(names, G_VARIANT_TYPE("as"));
  for (const auto& m : p.methods) g_variant_builder_add(names, "s", m.c_str());
  g_variant_builder_init(answers, G_VARIANT_TYPE("a(sss)"));
  for (const auto& a : p.answers)
    g_variant_builder_add(answers, "(sss)", a.method.c_str(), a.keyword.c_str(), a.answer.c_str());
}

// Reads the "as" and "a(sss)" children at `first` and `first + 1` of a checked tuple.
void ReadNamesAndAnswers(GVariant* tuple, gsize first, PageProfile* p) {
  GVariant* names = g_variant_get_child_value(tuple, first);
  GVariant* answers = g_variant_get_child_value(tuple, first + 1);
  GVariantIter it;
  // The "&s" and "(&s&s&s)" forms borrow strings from the variants. They are copied into
  // std::string before the unrefs at the end.
  const char* s = nullptr;
  g_variant_iter_init(&it, names);
  while (g_variant_iter_next(&it, "&s", &s)) p->methods.emplace_back(s);
  const char *m = nullptr, *k = nullptr, *a = nullptr;
  g_variant_iter_init(&it, answers);
  while (g_variant_iter_next(&it, "(&s&s&s)", &m, &k, &a)) p->answers.push_back({m, k, a});
  g_variant_unref(names);
  g_variant_unref(answers);
}

// The signature string is validated before G_VARIANT_TYPE uses it, and a null variant is refused
// rather than passed to the type check.
bool Is(GVariant* v, const char* signature) {
  return v && g_variant_type_string_is_valid(signature) && g_variant_is_of_type(v, G_VARIANT_TYPE(signature));
}

GVariant* EncodeValue(const ScriptValue& v) {
  switch (v.kind) {
    case ScriptValueKind::Text: return g_variant_new_string(v.text.c_str());
    case ScriptValueKind::Integer: return g_variant_new_int32(v.integer);
    case ScriptValueKind::Number: return g_variant_new_double(v.number);
    case ScriptValueKind::Boolean: return g_variant_new_boolean(v.boolean);
    case ScriptValueKind::Undefined: return g_variant_new_byte(kUndefinedMarker);
    case ScriptValueKind::Null: return g_variant_new_byte(kNullMarker);
    case ScriptValueKind::Other: break;
  }
  return g_variant_new_byte(kOtherMarker);
}

// Starts as Other, so an unknown variant type or an unrecognised marker byte falls through to it.
ScriptValue DecodeValue(GVariant* v) {
  ScriptValue out;
  out.kind = ScriptValueKind::Other;
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_STRING)) {
    out.kind = ScriptValueKind::Text;
    out.text = g_variant_get_string(v, nullptr);
  } else if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) {
    out.kind = ScriptValueKind::Integer;
    out.integer = g_variant_get_int32(v);
  } else if (g_variant_is_of_type(v, G_VARIANT_TYPE_DOUBLE)) {
    out.kind = ScriptValueKind::Number;
    out.number = g_variant_get_double(v);
  } else if (g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN)) {
    out.kind = ScriptValueKind::Boolean;
    out.boolean = g_variant_get_boolean(v);
  } else if (g_variant_is_of_type(v, G_VARIANT_TYPE_BYTE)) {
    guint8 marker = g_variant_get_byte(v);
    if (marker == kUndefinedMarker) out.kind = ScriptValueKind::Undefined;
    else if (marker == kNullMarker) out.kind = ScriptValueKind::Null;
  }
  return out;
}

}  // namespace

GVariant* EncodeInit(const PageProfile& profile) {
  GVariantBuilder names, answers;
  AddNamesAndAnswers(&names, &answers, profile);
  return g_variant_new(kInitSignature, &names, &answers);
}

std::optional<PageProfile> DecodeInit(GVariant* data) {
  if (!Is(data, kInitSignature)) return std::nullopt;
  PageProfile p;
  ReadNamesAndAnswers(data, 0, &p);
  return p;
}

GVariant* EncodeHost(const PageProfile& profile) {
  GVariantBuilder names, answers;
  AddNamesAndAnswers(&names, &answers, profile);
  // The flag is cast because the variadic "b" argument is read as a gboolean, not a C++ bool.
  return g_variant_new(kHostSignature, static_cast<gboolean>(profile.hasExternal), &names, &answers);
}

// The flag is child 0, so names and answers are read from children 1 and 2, whereas DecodeInit
// reads them from 0 and 1.
std::optional<PageProfile> DecodeHost(GVariant* message) {
  if (!Is(message, kHostSignature)) return std::nullopt;
  PageProfile p;
  GVariant* flag = g_variant_get_child_value(message, 0);
  p.hasExternal = g_variant_get_boolean(flag);
  g_variant_unref(flag);
  ReadNamesAndAnswers(message, 1, &p);
  return p;
}

GVariant* EncodeCall(const PageCall& call) {
  GVariantBuilder args;
  g_variant_builder_init(&args, G_VARIANT_TYPE("av"));
  // Each argument is boxed as "v", and the builder takes over the floating reference from
  // EncodeValue.
  for (const auto& a : call.args) g_variant_builder_add(&args, "v", EncodeValue(a));
  return g_variant_new(kCallSignature, call.method.c_str(), &args);
}

std::optional<PageCall> DecodeCall(GVariant* message) {
  if (!Is(message, kCallSignature)) return std::nullopt;
  PageCall call;
  GVariant* name = g_variant_get_child_value(message, 0);
  call.method = g_variant_get_string(name, nullptr);
  g_variant_unref(name);
  GVariant* args = g_variant_get_child_value(message, 1);
  GVariantIter it;
  g_variant_iter_init(&it, args);
  GVariant* boxed = nullptr;
  // Both the iterated child and the unboxed value are new references, so each is released after
  // decoding.
  while ((boxed = g_variant_iter_next_value(&it))) {
    GVariant* inner = g_variant_get_variant(boxed);
    call.args.push_back(DecodeValue(inner));
    g_variant_unref(inner);
    g_variant_unref(boxed);
  }
  g_variant_unref(args);
  return call;
}

// Integer, Number, Boolean and Other give no text, so a call whose command word is a number is
// never answered in the page.
ScriptArg AsScriptArg(const ScriptValue& value) {
  switch (value.kind) {
    case ScriptValueKind::Text: return value.text;
    case ScriptValueKind::Undefined:
    case ScriptValueKind::Null: return std::string();
    default: return std::nullopt;
  }
}

}  // namespace platform::webext
