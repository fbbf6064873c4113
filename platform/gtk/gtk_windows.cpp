// Native windows: undecorated RGBA top-levels and child boxes inside their parent's layer,
// showing, moving, presenting pictures with their input shape, and window-manager drags.
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "gtk/gtk_backend_impl.h"
#include "gtk/first_map.h"
#include "gtk/startup_trace.h"
#include "gtk/gtk_host.h"
#include "gtk/gtk_icons.h"
#include "gtk/gtk_layer.h"
#include "platform/text.h"

namespace platform::gtk {
namespace {

constexpr const char* kHwndKey = "platform-hwnd";

HWND HwndOf(gpointer data) { return static_cast<HWND>(data); }

NativeWindow* Lookup(gpointer data) {
  GtkBackend* b = GtkBackend::Instance();
  return b ? b->Find(HwndOf(data)) : nullptr;
}

// Leaves the places of the window's shown child windows out of what `cr` draws: they draw
// themselves on top, and a large window mostly covered by its browser saves the copy.
void ClipOutChildren(const std::vector<RECT>& children, int width, int height, cairo_t* cr) {
  cairo_rectangle_int_t whole{0, 0, width, height};
  cairo_region_t* area = cairo_region_create_rectangle(&whole);
  for (const RECT& c : children) {
    cairo_rectangle_int_t cut{c.left, c.top, c.Width(), c.Height()};
    cairo_region_subtract_rectangle(area, &cut);
  }
  for (int i = 0, n = cairo_region_num_rectangles(area); i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(area, i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_region_destroy(area);
  cairo_clip(cr);
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  NativeWindow* w = Lookup(data);
  if (!w) return FALSE;
  if (w->picture) {
    cairo_save(cr);
    if (w->clipChildren) {
      ClipOutChildren(GtkBackend::Instance()->ShownChildRects(w->hwnd), cairo_image_surface_get_width(w->picture),
                      cairo_image_surface_get_height(w->picture), cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, w->picture, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  } else if (!w->parent) {
    // A top-level with nothing presented yet is see-through rather than garbage.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
  }
  return FALSE;  // child widgets draw on top
}

gboolean OnButtonEvent(GtkWidget*, GdkEventButton* e, gpointer data) {
  if (NativeWindow* w = Lookup(data)) GtkBackend::Instance()->OnButton(*w, e);
  return TRUE;  // handled here; never bubbles to the parent window
}

gboolean OnMotionEvent(GtkWidget*, GdkEventMotion* e, gpointer data) {
  if (NativeWindow* w = Lookup(data)) GtkBackend::Instance()->OnMotion(*w, e);
  return TRUE;
}

gboolean OnLeaveEvent(GtkWidget*, GdkEventCrossing* e, gpointer data) {
  if (NativeWindow* w = Lookup(data)) GtkBackend::Instance()->OnLeave(*w, e);
  return FALSE;
}

// Runs on the top-level before GTK hands the key to the focused widget (a browser view): a key
// the window's pre-translation kept stops here.
gboolean OnKeyEvent(GtkWidget*, GdkEventKey* e, gpointer data) {
  NativeWindow* w = Lookup(data);
  if (!w) return FALSE;
  return GtkBackend::Instance()->OnKey(*w, e) ? TRUE : FALSE;
}

gboolean OnConfigureEvent(GtkWidget*, GdkEventConfigure*, gpointer data) {
  if (NativeWindow* w = Lookup(data)) GtkBackend::Instance()->OnConfigure(*w);
  return FALSE;
}

gboolean OnWindowStateEvent(GtkWidget*, GdkEventWindowState* e, gpointer data) {
  if (NativeWindow* w = Lookup(data)) GtkBackend::Instance()->OnWindowState(*w, e);
  return FALSE;
}

// With a compositing manager, a newly framed shaped window (a layered one) sometimes shows black
// where its picture is fully transparent, outside its outline, and keeps doing so until something
// in it is drawn again: the compositor painted it before it had taken in the outline the window
// manager gave the frame, and does not paint that area again by itself. So every top-level is
// drawn once more shortly after it is mapped, when window manager and compositor have taken it in.
constexpr guint kSettleMs = 300;

gboolean RedrawAfterMap(gpointer data) {
  if (NativeWindow* w = Lookup(data)) {
    w->settleSource = 0;
    gtk_widget_queue_draw(w->frame);
    // A configure event that came while the window manager was still taking the window in can
    // have left the origin read as 0, 0; by now the window is where it stays.
    GtkBackend::Instance()->OnConfigure(*w);
  }
  return G_SOURCE_REMOVE;
}

guint32 ServerTime(GtkWidget* toplevel);

gboolean OnMapEvent(GtkWidget*, GdkEvent*, gpointer data) {
  TraceStartup("mapped");
  NoteWindowMapped();
  if (NativeWindow* w = Lookup(data)) {
    if (w->settleSource) g_source_remove(w->settleSource);
    w->settleSource = g_timeout_add(kSettleMs, RedrawAfterMap, data);
    // The first configure event can come while the window manager is still taking the window
    // in, with the window's origin read as 0, 0: where it really is is known once it is mapped.
    w->mappedByServer = true;
    if (w->mapMilestone) TraceStartup(std::exchange(w->mapMilestone, nullptr));
    if (w->activateOnMap) {
      w->activateOnMap = false;
      gtk_window_present_with_time(GTK_WINDOW(w->frame), ServerTime(w->frame));
    }
  }
  return FALSE;
}

gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  NotifyCloseRequest(HwndOf(data));
  return TRUE;  // the window object decides; GTK must not destroy the window itself
}

void OnDestroy(GtkWidget*, gpointer data) {
  if (GtkBackend* b = GtkBackend::Instance()) b->OnFrameDestroyed(HwndOf(data));
}

void ConnectInput(GtkWidget* frame, HWND hwnd) {
  gtk_widget_add_events(frame, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_POINTER_MOTION_MASK | GDK_ENTER_NOTIFY_MASK |
                                   GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK |
                                   GDK_KEY_RELEASE_MASK | GDK_STRUCTURE_MASK);
  g_signal_connect(frame, "draw", G_CALLBACK(OnDraw), hwnd);
  g_signal_connect(frame, "button-press-event", G_CALLBACK(OnButtonEvent), hwnd);
  g_signal_connect(frame, "button-release-event", G_CALLBACK(OnButtonEvent), hwnd);
  g_signal_connect(frame, "motion-notify-event", G_CALLBACK(OnMotionEvent), hwnd);
  g_signal_connect(frame, "leave-notify-event", G_CALLBACK(OnLeaveEvent), hwnd);
  g_signal_connect(frame, "destroy", G_CALLBACK(OnDestroy), hwnd);
}

GdkWindowEdge EdgeFor(SizeEdge edge) {
  switch (edge) {
    case SizeEdge::Left: return GDK_WINDOW_EDGE_WEST;
    case SizeEdge::Right: return GDK_WINDOW_EDGE_EAST;
    case SizeEdge::Top: return GDK_WINDOW_EDGE_NORTH;
    case SizeEdge::TopLeft: return GDK_WINDOW_EDGE_NORTH_WEST;
    case SizeEdge::TopRight: return GDK_WINDOW_EDGE_NORTH_EAST;
    case SizeEdge::Bottom: return GDK_WINDOW_EDGE_SOUTH;
    case SizeEdge::BottomLeft: return GDK_WINDOW_EDGE_SOUTH_WEST;
    default: return GDK_WINDOW_EDGE_SOUTH_EAST;
  }
}

// The column ranges of row `y` that none of `covers` covers, left to right.
void UncoveredSpans(const std::vector<RECT>& covers, int y, int width, std::vector<std::pair<int, int>>& spans) {
  spans.assign(1, {0, width});
  for (const RECT& c : covers) {
    if (y < c.top || y >= c.bottom || c.left >= c.right) continue;
    std::vector<std::pair<int, int>> rest;
    for (auto [begin, end] : spans) {
      if (c.right <= begin || c.left >= end) {
        rest.emplace_back(begin, end);
        continue;
      }
      if (c.left > begin) rest.emplace_back(begin, static_cast<int>(c.left));
      if (c.right < end) rest.emplace_back(static_cast<int>(c.right), end);
    }
    spans = std::move(rest);
  }
}

guint32 ServerTime(GtkWidget* toplevel) {
  GdkWindow* gw = gtk_widget_get_window(toplevel);
  return gw ? gdk_x11_get_server_time(gw) : GDK_CURRENT_TIME;
}

}  // namespace

void GtkBackend::CreateWindow(const NativeWindowInfo& info) {
  if (!info.hwnd || Find(info.hwnd)) return;
  auto w = std::make_unique<NativeWindow>();
  w->hwnd = info.hwnd;
  w->rect = info.rect;
  w->clipChildren = (info.style & WS_CLIPCHILDREN) != 0;
  const int width = std::max<int>(info.rect.Width(), 1);
  const int height = std::max<int>(info.rect.Height(), 1);
  NativeWindow* parent = (info.style & WS_CHILD) ? Find(info.parent) : nullptr;
  if (parent) {
    w->parent = info.parent;
    w->frame = gtk_event_box_new();
    gtk_widget_set_app_paintable(w->frame, TRUE);
    gtk_widget_set_can_focus(w->frame, TRUE);
    gtk_widget_set_size_request(w->frame, std::max<int>(info.rect.Width(), 0),
                                std::max<int>(info.rect.Height(), 0));
    gtk_fixed_put(GTK_FIXED(parent->layer), w->frame, info.rect.left, info.rect.top);
  } else {
    GtkWindow* win = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    w->frame = GTK_WIDGET(win);
    gtk_window_set_decorated(win, FALSE);  // our windows draw their own frames
    gtk_widget_set_app_paintable(w->frame, TRUE);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(w->frame))) {
      gtk_widget_set_visual(w->frame, rgba);
    }
    gtk_window_set_title(win, WideToUtf8(info.title).c_str());
    if (NativeWindow* owner = Find(info.owner)) {
      // Owned pop-ups stay above their owner and stay out of the task bar.
      gtk_window_set_transient_for(win, ToplevelOf(owner->hwnd));
      gtk_window_set_skip_taskbar_hint(win, TRUE);
    }
    if (info.exStyle & WS_EX_TOOLWINDOW) gtk_window_set_skip_taskbar_hint(win, TRUE);
    gtk_window_move(win, info.rect.left, info.rect.top);
    gtk_window_resize(win, width, height);
    w->programSize = SIZE{width, height};
    g_signal_connect(win, "key-press-event", G_CALLBACK(OnKeyEvent), info.hwnd);
    g_signal_connect(win, "key-release-event", G_CALLBACK(OnKeyEvent), info.hwnd);
    g_signal_connect(win, "configure-event", G_CALLBACK(OnConfigureEvent), info.hwnd);
    g_signal_connect(win, "map-event", G_CALLBACK(OnMapEvent), info.hwnd);
    g_signal_connect(win, "window-state-event", G_CALLBACK(OnWindowStateEvent), info.hwnd);
    g_signal_connect(win, "delete-event", G_CALLBACK(OnDeleteEvent), info.hwnd);
  }
  g_object_set_data(G_OBJECT(w->frame), kHwndKey, info.hwnd);
  ConnectInput(w->frame, info.hwnd);
  w->layer = NewChildLayer();
  gtk_container_add(GTK_CONTAINER(w->frame), w->layer);
  gtk_widget_show(w->layer);
  windows_[info.hwnd] = std::move(w);
}

void GtkBackend::DestroyWindow(HWND hwnd) {
  NativeWindow* w = Find(hwnd);
  if (!w) return;
  gtk_widget_destroy(w->frame);  // "destroy" forgets the window (and its children)
  if (Find(hwnd)) OnFrameDestroyed(hwnd);
}

void GtkBackend::OnFrameDestroyed(HWND hwnd) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  std::unique_ptr<NativeWindow> w = std::move(it->second);
  windows_.erase(it);
  if (w->picture) cairo_surface_destroy(w->picture);
  if (w->settleSource) g_source_remove(w->settleSource);
  if (pointerWindow_ == hwnd) pointerWindow_ = nullptr;
  if (lastPress_.hwnd == hwnd) lastPress_ = {};
  if (childDrag_.hwnd == hwnd) childDrag_ = {};
  ForgetTimersOf(hwnd);
  ForgetTrayOf(hwnd);
  for (auto h = hotKeys_.begin(); h != hotKeys_.end();) {
    if (h->hwnd == hwnd) {
      UngrabHotKey(hwnd, h->id);
      h = hotKeys_.begin();
    } else {
      ++h;
    }
  }
}

void GtkBackend::ShowWindow(HWND hwnd, int cmd) {
  NativeWindow* w = Find(hwnd);
  if (!w) return;
  if (w->parent) {
    gtk_widget_set_visible(w->frame, cmd != SW_HIDE);
    w->shown = cmd != SW_HIDE;
    return;
  }
  GtkWindow* win = GTK_WINDOW(w->frame);
  if (cmd != SW_HIDE) TraceStartup("shown");
  switch (cmd) {
    case SW_HIDE:
      w->shown = false;
      w->mappedByServer = false;
      w->activateOnMap = false;
      gtk_widget_hide(w->frame);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      w->shown = true;
      w->minimized = true;
      gtk_window_iconify(win);
      gtk_widget_show(w->frame);
      break;
    case SW_MAXIMIZE:
      w->shown = true;
      w->minimized = false;
      w->maximized = true;
      gtk_window_maximize(win);
      gtk_window_deiconify(win);
      gtk_widget_show(w->frame);
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      w->shown = true;
      if (w->minimized) {
        w->minimized = false;
        gtk_window_deiconify(win);
      } else if (w->maximized) {
        w->maximized = false;
        gtk_window_unmaximize(win);
      }
      gtk_widget_show(w->frame);
      if (gtk_widget_get_realized(w->frame)) gtk_window_present_with_time(win, ServerTime(w->frame));
      break;
    default:
      w->shown = true;
      gtk_widget_show(w->frame);
      break;
  }
}

void GtkBackend::MoveWindow(HWND hwnd, const RECT& rect) {
  NativeWindow* w = Find(hwnd);
  if (!w) return;
  w->rect = rect;
  if (w->parent) {
    if (NativeWindow* parent = Find(w->parent)) {
      gtk_fixed_move(GTK_FIXED(parent->layer), w->frame, rect.left, rect.top);
    }
    gtk_widget_set_size_request(w->frame, std::max<int>(rect.Width(), 0),
                                std::max<int>(rect.Height(), 0));
    return;
  }
  if (w->maximized) return;  // the window manager owns a maximised window's geometry
  GtkWindow* win = GTK_WINDOW(w->frame);
  w->programSize = SIZE{std::max<LONG>(rect.Width(), 1), std::max<LONG>(rect.Height(), 1)};
  if (w->minTrack.cx > 0 || w->minTrack.cy > 0) ApplySizeHints(*w);
  gtk_window_move(win, rect.left, rect.top);
  gtk_window_resize(win, w->programSize.cx, w->programSize.cy);
}

void GtkBackend::SetMinTrackSize(HWND hwnd, SIZE minimum) {
  NativeWindow* w = Find(hwnd);
  if (!w || w->parent) return;
  w->minTrack = minimum;
  ApplySizeHints(*w);
  // Setting hints can make GTK forget a position asked for before the window is mapped.
  if (!w->maximized) gtk_window_move(GTK_WINDOW(w->frame), w->rect.left, w->rect.top);
}

// The minimum size goes to the window manager as a size hint, so that a border drag stops there.
// It never exceeds the size the program gave the window itself: GTK and the window manager would
// otherwise grow a window the program made smaller (a game window on a small screen).
void GtkBackend::ApplySizeHints(NativeWindow& w) {
  if (w.parent) return;
  const auto limit = [](LONG minimum, LONG programmed) {
    return minimum > 0 && programmed > 0 ? std::min(minimum, programmed) : minimum;
  };
  if (w.minTrack.cx <= 0 && w.minTrack.cy <= 0) {
    gtk_window_set_geometry_hints(GTK_WINDOW(w.frame), nullptr, nullptr, static_cast<GdkWindowHints>(0));
    return;
  }
  GdkGeometry hints{};
  hints.min_width = static_cast<gint>(std::max<LONG>(limit(w.minTrack.cx, w.programSize.cx), 1));
  hints.min_height = static_cast<gint>(std::max<LONG>(limit(w.minTrack.cy, w.programSize.cy), 1));
  gtk_window_set_geometry_hints(GTK_WINDOW(w.frame), nullptr, &hints, GDK_HINT_MIN_SIZE);
}

void GtkBackend::SetTitle(HWND hwnd, const std::wstring& title) {
  NativeWindow* w = Find(hwnd);
  if (w && !w->parent) gtk_window_set_title(GTK_WINDOW(w->frame), WideToUtf8(title).c_str());
}

void GtkBackend::SetIcon(HWND hwnd, int iconResource) {
  NativeWindow* w = Find(hwnd);
  if (!w || w->parent) return;
  if (GdkPixbuf* icon = PixbufFromResource(iconResource)) {
    gtk_window_set_icon(GTK_WINDOW(w->frame), icon);
    g_object_unref(icon);
  }
}

void GtkBackend::SetForeground(HWND hwnd) {
  // An owned window (a dialog over its owner) asked to come forward right after it was shown
  // is activated once it is mapped.
  if (NativeWindow* w = Find(hwnd); w && !w->parent && w->shown && !w->mappedByServer &&
                                    gtk_window_get_transient_for(GTK_WINDOW(w->frame))) {
    w->activateOnMap = true;
    return;
  }
  GtkWindow* top = ToplevelOf(hwnd);
  if (!top || !gtk_widget_get_visible(GTK_WIDGET(top)) || !gtk_widget_get_realized(GTK_WIDGET(top))) {
    return;
  }
  gtk_window_present_with_time(top, ServerTime(GTK_WIDGET(top)));
}

void GtkBackend::SetFocus(HWND hwnd) {
  NativeWindow* w = Find(hwnd);
  if (!w) return;
  GtkWindow* top = ToplevelOf(hwnd);
  if (w->parent) {
    // The focus goes to the first widget inside the child (a browser view), else to the child.
    GtkWidget* target = w->frame;
    GList* kids = gtk_container_get_children(GTK_CONTAINER(w->layer));
    for (GList* k = kids; k; k = k->next) {
      if (gtk_widget_get_can_focus(GTK_WIDGET(k->data))) {
        target = GTK_WIDGET(k->data);
        break;
      }
    }
    g_list_free(kids);
    gtk_widget_grab_focus(target);
  } else {
    gtk_window_set_focus(top, nullptr);
  }
  if (top && gtk_widget_get_visible(GTK_WIDGET(top)) && gtk_widget_get_realized(GTK_WIDGET(top)) &&
      !gtk_window_is_active(top)) {
    gtk_window_present_with_time(top, ServerTime(GTK_WIDGET(top)));
  }
}

void GtkBackend::SetEnabled(HWND hwnd, bool enabled) {
  if (NativeWindow* w = Find(hwnd)) gtk_widget_set_sensitive(w->frame, enabled);
}

void GtkBackend::Present(HWND hwnd, const Surface& picture, bool layered) {
  NativeWindow* w = Find(hwnd);
  if (!w) return;
  const int width = picture.Width(), height = picture.Height();
  if (width <= 0 || height <= 0 || !picture.Data()) return;
  // A window that is not layered is opaque whatever the alpha bytes say, as on the platform:
  // its picture is kept as RGB24 (same bytes, alpha ignored).
  const cairo_format_t format = layered ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
  bool fresh = false;
  if (!w->picture || cairo_image_surface_get_width(w->picture) != width ||
      cairo_image_surface_get_height(w->picture) != height ||
      cairo_image_surface_get_format(w->picture) != format) {
    if (w->picture) cairo_surface_destroy(w->picture);
    w->picture = cairo_image_surface_create(format, width, height);
    fresh = true;
  }
  // Only the rows that changed are copied and redrawn (a hover changes a band of the picture; a
  // redraw that changes nothing costs no drawing at all), and the input shape is rebuilt only
  // when some pixel's alpha changed.
  cairo_surface_flush(w->picture);
  std::uint8_t* dst = cairo_image_surface_get_data(w->picture);
  const int dstStride = cairo_image_surface_get_stride(w->picture);
  const std::uint8_t* src = picture.Data();
  const int srcStride = picture.Stride();
  int firstChanged = -1, lastChanged = -1;
  bool alphaChanged = fresh;
  // A window that clips its children shows nothing of its picture under them: those parts are
  // neither compared nor copied, and the picture's memory there is never touched.
  const std::vector<RECT> children = w->clipChildren && !layered ? ShownChildRects(hwnd) : std::vector<RECT>{};
  std::vector<std::pair<int, int>> spans;  // [begin, end) columns of one row outside the children
  for (int y = 0; y < height; ++y) {
    std::uint8_t* to = dst + static_cast<std::size_t>(y) * dstStride;
    const std::uint8_t* from = src + static_cast<std::size_t>(y) * srcStride;
    UncoveredSpans(children, y, width, spans);
    bool rowChanged = false;
    for (auto [begin, end] : spans) {
      const std::size_t offset = static_cast<std::size_t>(begin) * 4, bytes = static_cast<std::size_t>(end - begin) * 4;
      if (!fresh && std::memcmp(to + offset, from + offset, bytes) == 0) continue;
      if (!alphaChanged && layered) alphaChanged = AlphaDiffers(to + offset, from + offset, end - begin);
      std::memcpy(to + offset, from + offset, bytes);
      rowChanged = true;
    }
    if (!rowChanged) continue;
    if (firstChanged < 0) firstChanged = y;
    lastChanged = y;
  }
  if (firstChanged >= 0) {
    cairo_surface_mark_dirty_rectangle(w->picture, 0, firstChanged, width, lastChanged - firstChanged + 1);
  }

  // GTK keeps an input shape given before the window exists on the X server but does not
  // hand it on when the window is made: make the window first.
  if ((layered || w->layered) && !gtk_widget_get_realized(w->frame)) gtk_widget_realize(w->frame);
  const bool wasLayered = w->layered;
  if (layered && (!wasLayered || alphaChanged)) {
    // Only fully transparent pixels let the pointer through. The region is built here because
    // gdk_cairo_region_create_from_surface also drops pixels of up to 50 % alpha.
    std::vector<RECT> rects = OpaqueArea(dst, width, height, dstStride);
    if (!wasLayered || rects != w->inputShape) {
      cairo_region_t* region = cairo_region_create();
      for (const RECT& r : rects) {
        cairo_rectangle_int_t cr{static_cast<int>(r.left), static_cast<int>(r.top), r.Width(), r.Height()};
        cairo_region_union_rectangle(region, &cr);
      }
      gtk_widget_input_shape_combine_region(w->frame, region);
      // The same region as the window's outline: a reparenting window manager (openbox) copies
      // the outline to its frame but not the input shape, and its frame would take the clicks.
      // Pixels outside are fully transparent, so the picture looks the same.
      if (!w->parent) gtk_widget_shape_combine_region(w->frame, region);
      cairo_region_destroy(region);
      w->inputShape = std::move(rects);
    }
  } else if (!layered && wasLayered) {
    gtk_widget_input_shape_combine_region(w->frame, nullptr);
    if (!w->parent) gtk_widget_shape_combine_region(w->frame, nullptr);
    w->inputShape.clear();
  }
  w->layered = layered;
  if (fresh || layered != wasLayered) {
    gtk_widget_queue_draw(w->frame);
  } else if (firstChanged >= 0) {
    gtk_widget_queue_draw_area(w->frame, 0, firstChanged, width, lastChanged - firstChanged + 1);
  }
}

std::vector<RECT> GtkBackend::ShownChildRects(HWND hwnd) const {
  std::vector<RECT> rects;
  for (const auto& [h, child] : windows_) {
    if (child->parent == hwnd && child->shown) rects.push_back(child->rect);
  }
  return rects;
}

void GtkBackend::BeginMoveDrag(HWND hwnd) {
  if (NativeWindow* w = Find(hwnd); w && w->parent) {
    BeginChildDrag(*w);
    return;
  }
  GtkWindow* top = ToplevelOf(hwnd);
  if (!top || !gtk_widget_get_visible(GTK_WIDGET(top))) return;
  if (lastPress_.button) {
    gtk_window_begin_move_drag(top, lastPress_.button, static_cast<gint>(lastPress_.rootX),
                               static_cast<gint>(lastPress_.rootY), lastPress_.time);
  } else {
    POINT p = CursorPos();
    gtk_window_begin_move_drag(top, 1, p.x, p.y, GDK_CURRENT_TIME);
  }
}

// The child follows the pointer from the press that asked for the drag until the button is
// released. GDK keeps handing the pointer's events to the child's own window while the button is
// held (the implicit grab), wherever the pointer goes.
void GtkBackend::BeginChildDrag(NativeWindow& w) {
  NativeWindow* parent = Find(w.parent);
  if (!parent || !button1Down_ || !gtk_widget_get_visible(w.frame)) return;
  const SIZE size{gtk_widget_get_allocated_width(parent->frame), gtk_widget_get_allocated_height(parent->frame)};
  childDrag_ = ChildDrag{w.hwnd, w.rect, ClientPoint(*parent, lastPress_.rootX, lastPress_.rootY), size};
}

void GtkBackend::MoveDraggedChild(double rootX, double rootY) {
  NativeWindow* w = Find(childDrag_.hwnd);
  NativeWindow* parent = w ? Find(w->parent) : nullptr;
  if (!parent) {
    childDrag_ = {};
    return;
  }
  const RECT moved = ChildDragRect(childDrag_, ClientPoint(*parent, rootX, rootY));
  if (moved == w->rect) return;
  const HWND hwnd = w->hwnd;
  MoveWindow(hwnd, moved);
  NotifyMoved(hwnd, moved);  // may run handlers that take the window down
}

void GtkBackend::BeginResizeDrag(HWND hwnd, SizeEdge edge) {
  GtkWindow* top = ToplevelOf(hwnd);
  if (!top || !gtk_widget_get_visible(GTK_WIDGET(top))) return;
  if (lastPress_.button) {
    gtk_window_begin_resize_drag(top, EdgeFor(edge), lastPress_.button,
                                 static_cast<gint>(lastPress_.rootX),
                                 static_cast<gint>(lastPress_.rootY), lastPress_.time);
  } else {
    POINT p = CursorPos();
    gtk_window_begin_resize_drag(top, EdgeFor(edge), 1, p.x, p.y, GDK_CURRENT_TIME);
  }
}

HWND GtkBackend::FocusedWindowIn(NativeWindow& top) {
  for (GtkWidget* wdg = gtk_window_get_focus(GTK_WINDOW(top.frame)); wdg;
       wdg = gtk_widget_get_parent(wdg)) {
    if (gpointer h = g_object_get_data(G_OBJECT(wdg), kHwndKey)) return static_cast<HWND>(h);
  }
  return top.hwnd;
}

GtkWidget* ChildLayer(HWND hwnd) {
  GtkBackend* b = GtkBackend::Instance();
  NativeWindow* w = b ? b->Find(hwnd) : nullptr;
  return w ? w->layer : nullptr;
}

GtkWindow* ToplevelOf(HWND hwnd) {
  GtkBackend* b = GtkBackend::Instance();
  NativeWindow* w = b ? b->Find(hwnd) : nullptr;
  if (!w) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(w->frame);
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

}  // namespace platform::gtk
