// The web-process half of the browser control: defines window.external in every frame.
//
// The external object is an instance of a JavaScriptCore class whose property lookup resolves the
// method names of the host's external object in any letter case. A call is answered in the page
// when the host said so (calls that must return at once, without a round trip); every other call
// goes, in order, to the UI process as a user message ("dkmr.call": method name as written and the
// arguments), where the control runs it through the external object's GetIDsOfNames and Invoke.
//
// What the page side needs to know arrives from the UI process: the method names and the answers
// in the initialisation data, and per page (message "dkmr.host") whether the page has an external
// object at all, with the same names and answers again.
#include <webkit2/webkit-web-extension.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "sync_answer.h"

namespace {

using platform::webext::ScriptArg;
using platform::webext::SyncAnswer;

struct Profile {
  bool hasExternal = true;
  std::vector<std::string> methods;
  std::vector<SyncAnswer> answers;
};

WebKitWebExtension* g_extension = nullptr;
Profile g_defaultProfile;
std::map<guint64, Profile> g_pages;

const Profile& ProfileOf(guint64 pageId) {
  auto it = g_pages.find(pageId);
  return it == g_pages.end() ? g_defaultProfile : it->second;
}

// Reads "(asa(sss))" (names, answers) into a profile.
void ReadNamesAndAnswers(GVariant* names, GVariant* answers, Profile* p) {
  p->methods.clear();
  p->answers.clear();
  GVariantIter it;
  const char* s = nullptr;
  g_variant_iter_init(&it, names);
  while (g_variant_iter_next(&it, "&s", &s)) p->methods.emplace_back(s);
  const char *m = nullptr, *k = nullptr, *a = nullptr;
  g_variant_iter_init(&it, answers);
  while (g_variant_iter_next(&it, "(&s&s&s)", &m, &k, &a)) p->answers.push_back({m, k, a});
}

struct ExternalInstance {
  guint64 pageId;
};

struct MethodCall {
  guint64 pageId;
  std::string name;  // as the page wrote it
};

// Script arguments as the UI process takes them: strings, whole numbers, other numbers, truth
// values; undefined, null and objects travel as an empty tuple.
GVariant* ArgumentVariant(JSCValue* v) {
  if (jsc_value_is_string(v)) {
    char* s = jsc_value_to_string(v);
    GVariant* out = g_variant_new_string(s ? s : "");
    g_free(s);
    return out;
  }
  if (jsc_value_is_number(v)) {
    double d = jsc_value_to_double(v);
    if (std::isfinite(d) && d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0)
      return g_variant_new_int32(static_cast<gint32>(d));
    return g_variant_new_double(d);
  }
  if (jsc_value_is_boolean(v)) return g_variant_new_boolean(jsc_value_to_boolean(v));
  return g_variant_new_tuple(nullptr, 0);
}

JSCValue* CallMethod(GPtrArray* args, gpointer data) {
  auto* call = static_cast<MethodCall*>(data);
  JSCContext* ctx = jsc_context_get_current();
  const Profile& profile = ProfileOf(call->pageId);

  std::vector<ScriptArg> texts;
  for (guint i = 0; i < args->len; ++i) {
    auto* v = static_cast<JSCValue*>(g_ptr_array_index(args, i));
    if (jsc_value_is_string(v)) {
      char* s = jsc_value_to_string(v);
      texts.emplace_back(std::string(s ? s : ""));
      g_free(s);
    } else {
      texts.emplace_back(std::nullopt);
    }
  }
  if (auto answer = platform::webext::AnswerInPage(profile.answers, call->name, texts))
    return jsc_value_new_string(ctx, answer->c_str());

  WebKitWebPage* page = g_extension ? webkit_web_extension_get_page(g_extension, call->pageId) : nullptr;
  if (page) {
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE("av"));
    for (guint i = 0; i < args->len; ++i)
      g_variant_builder_add(&b, "v", ArgumentVariant(static_cast<JSCValue*>(g_ptr_array_index(args, i))));
    GVariant* params = g_variant_new("(sav)", call->name.c_str(), &b);
    webkit_web_page_send_message_to_view(page, webkit_user_message_new("dkmr.call", params), nullptr, nullptr,
                                         nullptr);
  }
  return jsc_value_new_undefined(ctx);
}

void FreeMethodCall(gpointer data) { delete static_cast<MethodCall*>(data); }

JSCValue* ExternalGet(JSCClass*, JSCContext* ctx, gpointer instance, const char* name) {
  auto* ext = static_cast<ExternalInstance*>(instance);
  const Profile& profile = ProfileOf(ext->pageId);
  if (!profile.hasExternal || !platform::webext::ResolveMethod(profile.methods, name)) return nullptr;
  auto* call = new MethodCall{ext->pageId, name};
  return jsc_value_new_function_variadic(ctx, name, G_CALLBACK(CallMethod), call, FreeMethodCall, JSC_TYPE_VALUE);
}

gboolean ExternalHas(JSCClass*, JSCContext*, gpointer instance, const char* name) {
  auto* ext = static_cast<ExternalInstance*>(instance);
  const Profile& profile = ProfileOf(ext->pageId);
  return profile.hasExternal && platform::webext::ResolveMethod(profile.methods, name) != nullptr;
}

gboolean ExternalSet(JSCClass*, JSCContext*, gpointer, const char*, JSCValue*) {
  return TRUE;  // read-only: assignments are swallowed
}

JSCClassVTable g_externalVTable = {ExternalGet, ExternalSet, ExternalHas, nullptr, nullptr,
                                   nullptr,     nullptr,     nullptr,     nullptr};

void FreeInstance(gpointer p) { delete static_cast<ExternalInstance*>(p); }

void OnWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  JSCContext* ctx = webkit_frame_get_js_context_for_script_world(frame, world);
  auto* klass = static_cast<JSCClass*>(g_object_get_data(G_OBJECT(ctx), "dkmr-external-class"));
  if (!klass) {
    klass = jsc_context_register_class(ctx, "External", nullptr, &g_externalVTable, FreeInstance);
    g_object_set_data(G_OBJECT(ctx), "dkmr-external-class", klass);
  }
  JSCValue* external = jsc_value_new_object(ctx, new ExternalInstance{webkit_web_page_get_id(page)}, klass);
  JSCValue* global = jsc_context_get_global_object(ctx);
  jsc_value_object_define_property_data(global, "external", JSC_VALUE_PROPERTY_CONFIGURABLE, external);
  if (jsc_context_get_exception(ctx)) jsc_context_clear_exception(ctx);
  g_object_unref(global);
  g_object_unref(external);
  g_object_unref(ctx);
}

gboolean OnPageMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), "dkmr.host") != 0) return FALSE;
  GVariant* params = webkit_user_message_get_parameters(message);
  if (!params || !g_variant_is_of_type(params, G_VARIANT_TYPE("(basa(sss))"))) return TRUE;
  gboolean hasExternal = FALSE;
  GVariant* names = nullptr;
  GVariant* answers = nullptr;
  g_variant_get(params, "(b@as@a(sss))", &hasExternal, &names, &answers);
  Profile& p = g_pages[webkit_web_page_get_id(page)];
  p.hasExternal = hasExternal;
  ReadNamesAndAnswers(names, answers, &p);
  g_variant_unref(names);
  g_variant_unref(answers);
  return TRUE;
}

void OnPageGone(gpointer data, GObject*) { g_pages.erase(GPOINTER_TO_SIZE(data)); }

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  guint64 id = webkit_web_page_get_id(page);
  g_signal_connect(page, "user-message-received", G_CALLBACK(OnPageMessage), nullptr);
  g_object_weak_ref(G_OBJECT(page), OnPageGone, GSIZE_TO_POINTER(id));
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                              GVariant* userData) {
  g_extension = extension;
  if (userData && g_variant_is_of_type(userData, G_VARIANT_TYPE("(asa(sss))"))) {
    GVariant* names = g_variant_get_child_value(userData, 0);
    GVariant* answers = g_variant_get_child_value(userData, 1);
    ReadNamesAndAnswers(names, answers, &g_defaultProfile);
    g_variant_unref(names);
    g_variant_unref(answers);
  }
  g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(OnWindowObjectCleared),
                   nullptr);
}
