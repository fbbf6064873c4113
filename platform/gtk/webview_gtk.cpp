// WebKitGTK as the browser engine: one WebKitWebView per control, filling the control's window.
//
// Navigations are seen in decide-policy (BeforeNavigate2, with the URL of the request; a refusal
// cancels), new-window requests in decide-policy (links with a target) and in "create"
// (window.open) and are always refused here (the control decides where they go); load-changed
// COMMITTED is NavigateComplete2 and FINISHED DocumentComplete. The control's site is asked for the
// context menu at each right click and for the host flags at each load (no scroll bars: a user
// style sheet hides the document's). window.external is defined by our web-process extension;
// its calls arrive here as user messages and run through the control. So does the top-level
// page's window.close() (WindowClosing), which the engine would refuse by itself once such a page
// has navigated; the view's own "close" signal is WindowClosing as well.
#include "gtk/webview_gtk.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "core/browser_backend.h"
#include "gtk/browser_storage.h"
#include "gtk/first_map.h"
#include "gtk/gtk_host.h"
#include "gtk/navigation_error.h"
#include "gtk/page_calls.h"
#include "gtk/webext/page_messages.h"
#include "gtk/startup_trace.h"
#include "gtk/startup_trim.h"
#include "gtk/webview_dialogs.h"
#include "platform/resource.h"
#include "platform/text.h"
#include "platform/window.h"

#ifndef DKMR_WEBEXT_NAME
#define DKMR_WEBEXT_NAME "libdkmrwebext.so"
#endif
#ifndef DKMR_WEBEXT_BUILD_DIR
#define DKMR_WEBEXT_BUILD_DIR ""
#endif

namespace platform::gtk {

namespace {

// Addresses as the platform's browser reports them to its host: WebKit hands over the request's
// address with blanks escaped, the host sees them as written in the page ("client = 1").
std::wstring ReportedUrl(const gchar* uri) {
  std::wstring url = Utf8ToWide(uri ? uri : "");
  for (std::size_t at = url.find(L"%20"); at != std::wstring::npos; at = url.find(L"%20", at + 1)) {
    url.replace(at, 3, L" ");
  }
  return url;
}

// The folder WebKit loads the extension from. A program that carries the module as resource
// WEBEXT 1 writes it once into a private folder of the user's cache (named after the module's
// contents, so programs of different builds never share one) and loads it from there; WebKit
// loads every module of that folder, so it holds nothing else. Without the resource: the program's
// own folder when the module lies there, else the build tree's.
std::string CarriedExtensionFolder() {
  auto bytes = FindResource(1, L"WEBEXT");
  if (!bytes || bytes->empty()) return {};
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (std::uint8_t b : *bytes) hash = (hash ^ b) * 1099511628211ull;
  char tag[40];
  std::snprintf(tag, sizeof tag, "webext-%016llx", static_cast<unsigned long long>(hash));
  const std::string folder = PrivateCacheFolder(tag);
  if (folder.empty()) return {};
  gchar* file = g_build_filename(folder.c_str(), DKMR_WEBEXT_NAME, nullptr);
  std::string path = file;
  g_free(file);
  gchar* existing = nullptr;
  gsize length = 0;
  bool same = g_file_get_contents(path.c_str(), &existing, &length, nullptr) && length == bytes->size() &&
              std::memcmp(existing, bytes->data(), length) == 0;
  g_free(existing);
  if (same) return folder;
  // Written beside the file and renamed into place, readable by the user alone.
  if (!g_file_set_contents_full(path.c_str(), reinterpret_cast<const gchar*>(bytes->data()),
                                static_cast<gssize>(bytes->size()), G_FILE_SET_CONTENTS_CONSISTENT, 0600,
                                nullptr)) {
    return {};
  }
  return folder;
}

std::string ExtensionFolder() {
  std::string folder = CarriedExtensionFolder();
  if (!folder.empty()) return folder;
  if (gchar* exe = g_file_read_link("/proc/self/exe", nullptr)) {
    gchar* dir = g_path_get_dirname(exe);
    gchar* candidate = g_build_filename(dir, DKMR_WEBEXT_NAME, nullptr);
    if (g_file_test(candidate, G_FILE_TEST_IS_REGULAR)) folder = dir;
    g_free(candidate);
    g_free(dir);
    g_free(exe);
  }
  if (folder.empty()) folder = DKMR_WEBEXT_BUILD_DIR;
  return folder;
}

void OnInitializeWebExtensions(WebKitWebContext* context, gpointer) {
  TraceStartup("web-process");
  static const std::string folder = ExtensionFolder();
  webkit_web_context_set_web_extensions_directory(context, folder.c_str());
  webkit_web_context_set_web_extensions_initialization_user_data(context, PageInitData());
}

WebKitWebContext* SharedContext() {
  static WebKitWebContext* context = [] {
    const BrowserFolders folders = PrepareBrowserFolders();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", folders.data.c_str(), "base-cache-directory", folders.cache.c_str(), nullptr);
    WebKitCookieManager* cm = webkit_website_data_manager_get_cookie_manager(manager);
    webkit_cookie_manager_set_persistent_storage(cm, folders.cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    webkit_cookie_manager_set_accept_policy(cm, WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS);
    WebKitWebContext* c = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    g_signal_connect(c, "initialize-web-extensions", G_CALLBACK(OnInitializeWebExtensions), nullptr);
    return c;
  }();
  return context;
}

std::wstring Wide(const char* s) { return s ? Utf8ToWide(s) : std::wstring(); }

class WebKitView final : public BrowserView {
 public:
  WebKitView(HWND host, BrowserViewEvents& events, GtkWidget* layer) : host_(host), events_(events), layer_(layer) {
    content_ = webkit_user_content_manager_new();
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedContext(), "user-content-manager",
                                         content_, nullptr));
    g_object_ref_sink(view_);
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    // Let every window.open() reach the host, which refuses or redirects it.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(OnCreate), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
    g_signal_connect(view_, "notify::title", G_CALLBACK(OnTitle), this);
    g_signal_connect(view_, "close", G_CALLBACK(OnClose), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(OnContextMenu), this);
    g_signal_connect(view_, "user-message-received", G_CALLBACK(OnUserMessage), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(OnScriptDialog), this);

    g_object_add_weak_pointer(G_OBJECT(layer_), reinterpret_cast<gpointer*>(&layer_));
    layerHandler_ = g_signal_connect(layer_, "size-allocate", G_CALLBACK(OnLayerAllocate), this);
    // The layer may not be laid out yet: start at the window's client size.
    RECT client{};
    if (CWnd* wnd = CWnd::FromHandle(host)) wnd->GetClientRect(&client);
    gtk_widget_set_size_request(GTK_WIDGET(view_), std::max<int>(client.Width(), 1), std::max<int>(client.Height(), 1));
    gtk_fixed_put(GTK_FIXED(layer_), GTK_WIDGET(view_), 0, 0);
    gtk_widget_show(GTK_WIDGET(view_));
    // The page side hears about its external object with the first navigation: telling it now
    // would start the web process before the program's first window is on screen.
    ApplyScrollBars();
  }

  ~WebKitView() override {
    if (resizeSource_) g_source_remove(resizeSource_);
    if (navigateTicket_) CancelAfterFirstMap(navigateTicket_);
    StopWatchingWindowMap();
    g_signal_handlers_disconnect_by_data(view_, this);
    if (layer_) {
      g_signal_handler_disconnect(layer_, layerHandler_);
      g_object_remove_weak_pointer(G_OBJECT(layer_), reinterpret_cast<gpointer*>(&layer_));
    }
    webkit_web_view_stop_loading(view_);
    gtk_widget_destroy(GTK_WIDGET(view_));
    g_object_unref(view_);
    g_object_unref(content_);
  }

  // The first navigation waits until the program's first window is on screen: handing a page to
  // WebKit starts the web process, which blocks for tens of milliseconds. A view whose window is
  // shown later starts as soon as its own window is on screen, so that its page loads while the
  // window is being painted (or, for a window shown only once its page has loaded, from the main
  // loop). Loading is asynchronous either way; the latest request wins.
  void Navigate(const std::wstring& url) override {
    pendingUrl_ = WideToUtf8(url);
    if (started_) {
      StartPendingNavigation();
      return;
    }
    if (!navigateTicket_) {
      navigateTicket_ = AfterFirstMap([this] {
        navigateTicket_ = 0;
        StartPendingNavigation();
      });
    }
    WatchWindowMap();
  }
  void Refresh() override {
    if (!navigateTicket_) webkit_web_view_reload(view_);
  }
  void Stop() override {
    if (navigateTicket_) CancelAfterFirstMap(navigateTicket_);
    navigateTicket_ = 0;
    StopWatchingWindowMap();
    webkit_web_view_stop_loading(view_);
  }

  // Takes the site's answers again: scroll bars and the page's external object.
  void SiteChanged() override {
    ApplyScrollBars();
    // Before the first navigation there is no page yet: it is told when that navigation starts.
    if (!started_) return;
    // The page side learns whether the page has an external object before the page's scripts run.
    webkit_web_view_send_message_to_page(
        view_, webkit_user_message_new(webext::kHostMessage, PageHostData(events_.HasExternal())), nullptr, nullptr,
        nullptr);
  }

 private:
  // After the program's first window, the view's own window being mapped starts its navigation.
  void WatchWindowMap() {
    if (window_ || !AnyWindowMapped()) return;
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
    if (!GTK_IS_WINDOW(top)) return;
    window_ = top;
    g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    windowMapHandler_ = g_signal_connect(window_, "map-event", G_CALLBACK(OnWindowMapped), this);
  }

  void StopWatchingWindowMap() {
    if (!window_) return;
    g_signal_handler_disconnect(window_, windowMapHandler_);
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    window_ = nullptr;
  }

  static gboolean OnWindowMapped(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    self->StopWatchingWindowMap();
    if (!self->started_ && self->navigateTicket_) {
      CancelAfterFirstMap(std::exchange(self->navigateTicket_, 0u));
      self->StartPendingNavigation();
    }
    return FALSE;
  }

  void StartPendingNavigation() {
    StopWatchingWindowMap();
    started_ = true;
    TraceStartup("navigate");
    SiteChanged();
    webkit_web_view_load_uri(view_, pendingUrl_.c_str());
  }

  void ApplyScrollBars() {
    bool noScroll = (events_.HostFlags() & DOCHOSTUIFLAG_SCROLL_NO) != 0;
    if (noScroll != noScroll_ || !styled_) {
      styled_ = true;
      noScroll_ = noScroll;
      webkit_user_content_manager_remove_all_style_sheets(content_);
      if (noScroll) {
        WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(
            "html { overflow: hidden !important; } html::-webkit-scrollbar { display: none; }",
            WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
        webkit_user_content_manager_add_style_sheet(content_, sheet);
        webkit_user_style_sheet_unref(sheet);
      }
    }
  }

  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    std::wstring url = ReportedUrl(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      self->events_.OnNewWindow(url, Wide(webkit_web_view_get_uri(self->view_)));
      return TRUE;
    }
    if (!self->events_.OnBeforeNavigate(url)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }

  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    self->events_.OnNewWindow(ReportedUrl(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))),
                              Wide(webkit_web_view_get_uri(self->view_)));
    return nullptr;
  }

  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    switch (event) {
      case WEBKIT_LOAD_STARTED:
        self->failed_ = false;
        self->SiteChanged();
        break;
      case WEBKIT_LOAD_COMMITTED:
        TraceStartup("committed");
        self->events_.OnNavigateComplete(Wide(webkit_web_view_get_uri(view)));
        break;
      case WEBKIT_LOAD_FINISHED:
        if (!self->failed_) TraceStartup("loaded");
        TrimAfterStartup();
        self->events_.OnDocumentComplete(Wide(webkit_web_view_get_uri(view)), self->failed_ ? DocumentKind::None : self->Kind());
        break;
      default:
        break;
    }
  }

  // A failed load shows no error page of WebKit's: the host is told and may load a page of its
  // own. A load stopped or replaced by another is no error.
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    self->failed_ = true;
    if (IsNavigationError(error)) self->events_.OnNavigateError(ReportedUrl(uri), error->code);
    return TRUE;
  }

  static void OnTitle(WebKitWebView* view, GParamSpec*, gpointer data) {
    static_cast<WebKitView*>(data)->events_.OnTitleChange(Wide(webkit_web_view_get_title(view)));
  }

  static void OnClose(WebKitWebView*, gpointer data) { static_cast<WebKitView*>(data)->events_.OnWindowClosing(); }

  static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer data) {
    return static_cast<WebKitView*>(data)->events_.ContextMenuAllowed() ? FALSE : TRUE;
  }

  // A silent browser keeps the page's own dialogs off the desktop.
  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    if (!static_cast<WebKitView*>(data)->events_.Silent()) return FALSE;
    return AnswerScriptDialogSilently(dialog);
  }

  static gboolean OnUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer data) {
    if (g_strcmp0(webkit_user_message_get_name(message), webext::kCloseMessage) == 0) {
      static_cast<WebKitView*>(data)->events_.OnWindowClosing();
      return TRUE;
    }
    if (g_strcmp0(webkit_user_message_get_name(message), webext::kCallMessage) != 0) return FALSE;
    RunPageCall(webkit_user_message_get_parameters(message), static_cast<WebKitView*>(data)->events_);
    return TRUE;
  }

  // The view follows the layer's size; the new size is requested after the layout pass.
  static void OnLayerAllocate(GtkWidget*, GdkRectangle* a, gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    self->wanted_ = {std::max(a->width, 1), std::max(a->height, 1)};
    int cw = 0, ch = 0;
    gtk_widget_get_size_request(GTK_WIDGET(self->view_), &cw, &ch);
    if ((cw != self->wanted_.cx || ch != self->wanted_.cy) && !self->resizeSource_)
      self->resizeSource_ = g_idle_add(ApplySize, self);
  }

  static gboolean ApplySize(gpointer data) {
    auto* self = static_cast<WebKitView*>(data);
    self->resizeSource_ = 0;
    gtk_widget_set_size_request(GTK_WIDGET(self->view_), self->wanted_.cx, self->wanted_.cy);
    return G_SOURCE_REMOVE;
  }

  DocumentKind Kind() const {
    WebKitWebResource* resource = webkit_web_view_get_main_resource(view_);
    WebKitURIResponse* response = resource ? webkit_web_resource_get_response(resource) : nullptr;
    const char* mime = response ? webkit_uri_response_get_mime_type(response) : nullptr;
    if (!mime) return DocumentKind::None;
    if (g_ascii_strcasecmp(mime, "text/html") == 0 || g_ascii_strcasecmp(mime, "application/xhtml+xml") == 0)
      return DocumentKind::Html;
    return DocumentKind::Other;
  }

  unsigned navigateTicket_ = 0;
  std::string pendingUrl_;
  bool started_ = false;  // a navigation has been handed to WebKit
  HWND host_;
  BrowserViewEvents& events_;
  GtkWidget* layer_;
  gulong layerHandler_ = 0;
  GtkWidget* window_ = nullptr;  // the view's top-level window while its map is awaited (weak)
  gulong windowMapHandler_ = 0;
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  SIZE wanted_{};
  guint resizeSource_ = 0;
  bool failed_ = false;
  bool noScroll_ = false;
  bool styled_ = false;
};

struct ClearRequest {
  std::function<void(bool)> done;
};

void OnCacheCleared(GObject* source, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<ClearRequest*>(data);
  GError* error = nullptr;
  gboolean ok = webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error);
  g_clear_error(&error);
  if (request->done) request->done(ok != FALSE);
  delete request;
}

class WebKitBackend final : public BrowserBackend {
 public:
  std::unique_ptr<BrowserView> CreateView(HWND host, BrowserViewEvents& events) override {
    GtkWidget* layer = ChildLayer(host);
    if (!layer || !GTK_IS_FIXED(layer)) return nullptr;
    return std::make_unique<WebKitView>(host, events, layer);
  }

  void ClearCache(std::function<void(bool ok)> done) override {
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(SharedContext());
    auto types = static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE);
    webkit_website_data_manager_clear(manager, types, 0, nullptr, OnCacheCleared, new ClearRequest{std::move(done)});
  }

  std::wstring CacheFolder() override { return Utf8ToWide(BrowserCachePath()); }
};

}  // namespace

void InstallBrowserBackend() {
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  SetBrowserBackend(std::make_unique<WebKitBackend>());
}

}  // namespace platform::gtk
