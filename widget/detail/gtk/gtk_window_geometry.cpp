// Where the GTK native window is and at what scale: its client size and the DPI from the desktop's font
// resolution and the window's scale factor, full screen (carried out by the window itself where no window
// manager does), maximising, the normal placement that outlives those states, conversions between window
// and screen coordinates, and the monitors' work areas.

#include <algorithm>
#include <cmath>

#include "widget/application.h"
#include "widget/detail/gtk/gtk_window.h"
#include "widget/detail/gtk/gtk_window_parts.h"
#include "widget/window.h"
#include "widget/window_placement.h"

namespace Quarlo::Widget {
namespace {

// The states in which the window is not where the user placed it.
constexpr int kOutsideNormalState = GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                                    GDK_WINDOW_STATE_TILED | GDK_WINDOW_STATE_ICONIFIED;

Rect ToRect(const GdkRectangle& r) {
  return Rect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
              static_cast<float>(r.height)};
}

}  // namespace

namespace Detail {
namespace {

void OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer data) {
  GtkNativeWindow* self = Self(data);
  if (allocation->width <= 0 || allocation->height <= 0) return;
  self->pendingWidth = self->pendingHeight = 0;
  const float scale = self->TextScale();
  self->window.SetClientSize(Size{allocation->width / scale, allocation->height / scale});
}

void OnScaleChanged(GObject*, GParamSpec*, gpointer data) {
  GtkNativeWindow* self = Self(data);
  self->window.SetDpi(self->CurrentDpi());
  gtk_widget_queue_draw(self->widget);
}

// The desktop's font resolution changed: the DPI and the client size in DIPs change with it.
void OnResolutionChanged(GObject*, GParamSpec*, gpointer data) {
  GtkNativeWindow* self = Self(data);
  const float scale = self->TextScale();
  self->window.SetDpi(self->CurrentDpi());
  self->window.SetClientSize(Size{gtk_widget_get_allocated_width(self->widget) / scale,
                                  gtk_widget_get_allocated_height(self->widget) / scale});
  gtk_widget_queue_draw(self->widget);
}

gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
  Self(data)->SettleNormalPlacement();
  return FALSE;
}

gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  GtkNativeWindow* self = Self(data);
  const bool normalBefore = ((event->new_window_state ^ event->changed_mask) & kOutsideNormalState) == 0;
  const bool normalNow = (event->new_window_state & kOutsideNormalState) == 0;
  if (normalBefore && !normalNow) self->CancelSettling();
  if (normalNow) self->SettleNormalPlacement();
  return FALSE;
}

}  // namespace

void ConnectGeometry(GtkNativeWindow* self) {
  GtkWidget* widget = self->widget;
  g_signal_connect(widget, "size-allocate", G_CALLBACK(OnSizeAllocate), self);
  g_signal_connect(widget, "notify::scale-factor", G_CALLBACK(OnScaleChanged), self);
  g_signal_connect(widget, "configure-event", G_CALLBACK(OnConfigure), self);
  g_signal_connect(widget, "window-state-event", G_CALLBACK(OnWindowState), self);
  self->screen = gtk_widget_get_screen(widget);
  g_signal_connect(self->screen, "notify::resolution", G_CALLBACK(OnResolutionChanged), self);
}

float GtkNativeWindow::TextScale() const {
  GdkScreen* screen = widget ? gtk_widget_get_screen(widget) : gdk_screen_get_default();
  const double resolution = screen ? gdk_screen_get_resolution(screen) : -1;
  return resolution > 0 ? static_cast<float>(resolution / 96.0) : 1.0f;
}

float GtkNativeWindow::CurrentDpi() const {
  int factor = 1;
  if (widget) {
    factor = gtk_widget_get_scale_factor(widget);
  } else if (GdkDisplay* display = gdk_display_get_default()) {
    if (GdkMonitor* monitor = gdk_display_get_primary_monitor(display))
      factor = gdk_monitor_get_scale_factor(monitor);
  }
  return 96.0f * TextScale() * static_cast<float>(std::max(factor, 1));
}

void GtkNativeWindow::SetClientPixels(int width, int height) {
  pendingWidth = width;
  pendingHeight = height;
  GtkWindow* gw = GTK_WINDOW(widget);
  gtk_window_set_default_size(gw, width, height);
  gtk_window_resize(gw, width, height);
  // A window the user cannot resize (and a popup) takes the size of its request.
  if (!gtk_window_get_resizable(gw) || window.IsPopup()) gtk_widget_set_size_request(widget, width, height);
}

void GtkNativeWindow::SetFullScreen(bool fullScreen) {
  if (!widget) return;
  GtkWindow* gw = GTK_WINDOW(widget);
  // Without a window manager nobody acts on the full-screen request; the window then covers its monitor
  // itself and later returns to the placement it had.
  const bool manual = !Detail::WindowManagerCanFullScreen(widget);
  if (fullScreen) RememberNormalPlacement();
  this->fullScreen = fullScreen;
  if (fullScreen) {
    restoreBounds = ClientScreenRect();
    gtk_window_fullscreen(gw);
    if (manual) {
      GdkDisplay* display = gtk_widget_get_display(widget);
      GdkRectangle area{};
      gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(display, Gdk()), &area);
      gtk_window_set_decorated(gw, FALSE);
      // A parked window covers a monitor-sized area where it was parked, still off every screen.
      const bool parked = Application::Instance().Options().parkWindows;
      gtk_window_move(gw, parked ? kParkX : area.x, parked ? kParkY : area.y);
      SetClientPixels(area.width, area.height);
    }
  } else {
    gtk_window_unfullscreen(gw);
    if (manual) {
      const Rect r = restoreBounds;
      gtk_window_set_decorated(gw, window.Options().chrome == WindowChrome::Standard);
      gtk_window_move(gw, static_cast<int>(r.x), static_cast<int>(r.y));
      SetClientPixels(static_cast<int>(r.width), static_cast<int>(r.height));
    }
  }
}

void GtkNativeWindow::MoveTo(Point screen) {
  if (widget) {
    gtk_window_move(GTK_WINDOW(widget), static_cast<int>(std::lround(screen.x)),
                    static_cast<int>(std::lround(screen.y)));
  }
}

void GtkNativeWindow::ResizeClient(Size size) {
  if (!widget) return;
  const float scale = TextScale();
  SetClientPixels(std::max(1, static_cast<int>(std::ceil(size.width * scale - 0.01f))),
                  std::max(1, static_cast<int>(std::ceil(size.height * scale - 0.01f))));
}

Rect GtkNativeWindow::ClientScreenRect() const {
  GdkWindow* gdk = Gdk();
  if (!gdk) return {};
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  const int width = pendingWidth > 0 ? pendingWidth : gdk_window_get_width(gdk);
  const int height = pendingHeight > 0 ? pendingHeight : gdk_window_get_height(gdk);
  return Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
              static_cast<float>(height)};
}

bool GtkNativeWindow::InNormalState() const {
  GdkWindow* gdk = Gdk();
  if (!gdk || fullScreen) return false;
  return (gdk_window_get_state(gdk) & kOutsideNormalState) == 0;
}

Rect GtkNativeWindow::CurrentPlacement() const {
  if (!widget) return {};
  // The frame's corner where the desktop decorates the window (the position before it is shown), which is
  // what gtk_window_move places.
  int x = 0;
  int y = 0;
  gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
  const Rect client = ClientScreenRect();
  return Rect{static_cast<float>(x), static_cast<float>(y), client.width, client.height};
}

void GtkNativeWindow::RememberNormalPlacement() {
  if (!InNormalState()) return;
  const Rect now = CurrentPlacement();
  if (now.width > 0 && now.height > 0) normalPlacement = now;
}

void GtkNativeWindow::SettleNormalPlacement() {
  // Long enough for a window manager's move, size and state change of one request to arrive together, even
  // on a busy machine; shorter than a user takes to move a window and then maximise it.
  constexpr guint kSettleMilliseconds = 400;
  CancelSettling();
  if (!InNormalState()) return;
  // Below the priority of the desktop's events, so that a state change already queued is seen first.
  settleTimer = g_timeout_add_full(
      G_PRIORITY_LOW, kSettleMilliseconds,
      [](gpointer data) -> gboolean {
        GtkNativeWindow* self = Self(data);
        self->settleTimer = 0;
        self->RememberNormalPlacement();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void GtkNativeWindow::CancelSettling() {
  if (settleTimer != 0) g_source_remove(settleTimer);
  settleTimer = 0;
}

Rect GtkNativeWindow::NormalPlacement() const {
  if (!widget) return {};
  if (InNormalState() || !normalPlacement) return CurrentPlacement();
  return *normalPlacement;
}

Point GtkNativeWindow::ScreenToWindow(Point screen) const {
  GdkWindow* gdk = Gdk();
  if (!gdk) return screen;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  const float scale = TextScale();
  return Point{(screen.x - static_cast<float>(x)) / scale, (screen.y - static_cast<float>(y)) / scale};
}

Point GtkNativeWindow::WindowToScreen(Point point) const {
  GdkWindow* gdk = Gdk();
  if (!gdk) return point;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  const float scale = TextScale();
  return Point{static_cast<float>(std::lround(point.x * scale) + x),
               static_cast<float>(std::lround(point.y * scale) + y)};
}

void GtkNativeWindow::SetMaximized(bool maximized) {
  if (!widget) return;
  if (maximized) {
    RememberNormalPlacement();
    gtk_window_maximize(GTK_WINDOW(widget));
  } else {
    gtk_window_unmaximize(GTK_WINDOW(widget));
  }
}

bool GtkNativeWindow::IsMaximized() const { return widget && gtk_window_is_maximized(GTK_WINDOW(widget)); }

}  // namespace Detail

Rect NativeWorkAreaFor(Rect rect) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return {};
  GdkMonitor* best = nullptr;
  float bestArea = 0;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle geometry{};
    gdk_monitor_get_geometry(monitor, &geometry);
    const float area = OverlapArea(rect, ToRect(geometry));
    if (area > bestArea) {
      bestArea = area;
      best = monitor;
    }
  }
  if (!best) best = gdk_display_get_primary_monitor(display);
  if (!best && gdk_display_get_n_monitors(display) > 0) best = gdk_display_get_monitor(display, 0);
  if (!best) return {};
  GdkRectangle work{};
  gdk_monitor_get_workarea(best, &work);
  return ToRect(work);
}

Rect NativeScreenRectOf(NativeHandle handle) {
  if (!handle) return {};
  GdkWindow* gdk = gtk_widget_get_window(static_cast<GtkWidget*>(handle));
  if (!gdk) return {};
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gdk, &frame);
  return ToRect(frame);
}

}  // namespace Quarlo::Widget
