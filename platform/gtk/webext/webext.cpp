// The web-process half of the browser control: defines window.external in every frame.
//
// The external object is an instance of a JavaScriptCore class whose property lookup resolves the
// method names of the host's external object in any letter case. A call is answered in the page
// when the host said so (calls that must return at once, without a round trip); every other call
// goes, in order, to the UI process as a user message (page_messages.h), where the control runs it
// through the external object's GetIDsOfNames and Invoke.
//
// window.close() of a top-level page goes to the UI process as a user message too, every time it is
// called: the engine by itself refuses it once a page that script did not open has navigated, and
// the host must hear each request (it decides whether the window closes).
//
// What the page side needs to know arrives from the UI process: the method names and the answers
// in the initialisation data, and per page whether the page has an external object at all, with
// the same names and answers again.
#include <webkit2/webkit-web-extension.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "page_messages.h"
#include "sync_answer.h"

namespace {

using platform::webext::PageCall;
using platform::webext::PageProfile;
using platform::webext::ScriptArg;
using platform::webext::ScriptValue;
using platform::webext::ScriptValueKind;

WebKitWebExtension* g_extension = nullptr;
PageProfile g_defaultProfile;
std::map<guint64, PageProfile> g_pages;

const PageProfile& ProfileOf(guint64 pageId) {
  auto it = g_pages.find(pageId);
  return it == g_pages.end() ? g_defaultProfile : it->second;
}

struct ExternalInstance {
  guint64 pageId;
};

struct MethodCall {
  guint64 pageId;
  std::string name;  // as the page wrote it
};

// A script argument as it travels to the program.
ScriptValue ArgumentValue(JSCValue* v) {
  ScriptValue out;
  if (jsc_value_is_undefined(v)) {
    out.kind = ScriptValueKind::Undefined;
  } else if (jsc_value_is_null(v)) {
    out.kind = ScriptValueKind::Null;
  } else if (jsc_value_is_string(v)) {
    out.kind = ScriptValueKind::Text;
    char* s = jsc_value_to_string(v);
    out.text = s ? s : "";
    g_free(s);
  } else if (jsc_value_is_number(v)) {
    double d = jsc_value_to_double(v);
    if (std::isfinite(d) && d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0) {
      out.kind = ScriptValueKind::Integer;
      out.integer = static_cast<gint32>(d);
    } else {
      out.kind = ScriptValueKind::Number;
      out.number = d;
    }
  } else if (jsc_value_is_boolean(v)) {
    out.kind = ScriptValueKind::Boolean;
    out.boolean = jsc_value_to_boolean(v);
  } else {
    out.kind = ScriptValueKind::Other;
  }
  return out;
}

JSCValue* CallMethod(GPtrArray* args, gpointer data) {
  auto* method = static_cast<MethodCall*>(data);
  JSCContext* ctx = jsc_context_get_current();
  const PageProfile& profile = ProfileOf(method->pageId);

  PageCall call;
  call.method = method->name;
  std::vector<ScriptArg> texts;
  for (guint i = 0; i < args->len; ++i) {
    call.args.push_back(ArgumentValue(static_cast<JSCValue*>(g_ptr_array_index(args, i))));
    texts.push_back(platform::webext::AsScriptArg(call.args.back()));
  }
  if (auto answer = platform::webext::AnswerInPage(profile.answers, call.method, texts))
    return jsc_value_new_string(ctx, answer->c_str());

  WebKitWebPage* page = g_extension ? webkit_web_extension_get_page(g_extension, method->pageId) : nullptr;
  if (page) {
    webkit_web_page_send_message_to_view(
        page, webkit_user_message_new(platform::webext::kCallMessage, platform::webext::EncodeCall(call)), nullptr,
        nullptr, nullptr);
  }
  return jsc_value_new_undefined(ctx);
}

void FreeMethodCall(gpointer data) { delete static_cast<MethodCall*>(data); }

JSCValue* ExternalGet(JSCClass*, JSCContext* ctx, gpointer instance, const char* name) {
  auto* ext = static_cast<ExternalInstance*>(instance);
  const PageProfile& profile = ProfileOf(ext->pageId);
  if (!profile.hasExternal || !platform::webext::ResolveMethod(profile.methods, name)) return nullptr;
  auto* call = new MethodCall{ext->pageId, name};
  return jsc_value_new_function_variadic(ctx, name, G_CALLBACK(CallMethod), call, FreeMethodCall, JSC_TYPE_VALUE);
}

gboolean ExternalHas(JSCClass*, JSCContext*, gpointer instance, const char* name) {
  auto* ext = static_cast<ExternalInstance*>(instance);
  const PageProfile& profile = ProfileOf(ext->pageId);
  return profile.hasExternal && platform::webext::ResolveMethod(profile.methods, name) != nullptr;
}

gboolean ExternalSet(JSCClass*, JSCContext*, gpointer, const char*, JSCValue*) {
  return TRUE;  // read-only: assignments are swallowed
}

JSCClassVTable g_externalVTable = {ExternalGet, ExternalSet, ExternalHas, nullptr, nullptr,
                                   nullptr,     nullptr,     nullptr,     nullptr};

void FreeInstance(gpointer p) { delete static_cast<ExternalInstance*>(p); }

JSCValue* CloseWindow(GPtrArray*, gpointer data) {
  const guint64 pageId = GPOINTER_TO_SIZE(data);
  WebKitWebPage* page = g_extension ? webkit_web_extension_get_page(g_extension, pageId) : nullptr;
  if (page) {
    webkit_web_page_send_message_to_view(page, webkit_user_message_new(platform::webext::kCloseMessage, nullptr),
                                         nullptr, nullptr, nullptr);
  }
  return jsc_value_new_undefined(jsc_context_get_current());
}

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
  if (webkit_frame_is_main_frame(frame)) {
    JSCValue* close = jsc_value_new_function_variadic(ctx, "close", G_CALLBACK(CloseWindow),
                                                      GSIZE_TO_POINTER(webkit_web_page_get_id(page)), nullptr,
                                                      JSC_TYPE_VALUE);
    jsc_value_object_define_property_data(
        global, "close", static_cast<JSCValuePropertyFlags>(JSC_VALUE_PROPERTY_CONFIGURABLE | JSC_VALUE_PROPERTY_WRITABLE),
        close);
    if (jsc_context_get_exception(ctx)) jsc_context_clear_exception(ctx);
    g_object_unref(close);
  }
  g_object_unref(global);
  g_object_unref(external);
  g_object_unref(ctx);
}

gboolean OnPageMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), platform::webext::kHostMessage) != 0) return FALSE;
  if (auto profile = platform::webext::DecodeHost(webkit_user_message_get_parameters(message)))
    g_pages[webkit_web_page_get_id(page)] = std::move(*profile);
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
  if (auto profile = platform::webext::DecodeInit(userData)) g_defaultProfile = std::move(*profile);
  g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(OnWindowObjectCleared),
                   nullptr);
}
