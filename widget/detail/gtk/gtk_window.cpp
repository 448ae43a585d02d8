// The GTK native window's life: creating the bare GtkWindow of a toolkit Window and hooking up its signals,
// showing, hiding and destroying it, its title, cursor and one-shot timer, the close request, and the
// pointer grab that stands in for a capture.

#include "widget/detail/gtk/gtk_window.h"

#include <algorithm>
#include <cmath>

#include "widget/application.h"
#include "widget/detail/gtk/gtk_access.h"
#include "widget/detail/gtk/gtk_window_parts.h"
#include "widget/window.h"

namespace Quarlo::Widget {
namespace {

const char* CursorName(CursorKind kind) {
  switch (kind) {
    case CursorKind::Hand:
      return "pointer";
    case CursorKind::IBeam:
      return "text";
    case CursorKind::SizeWE:
      return "ew-resize";
    case CursorKind::SizeNS:
      return "ns-resize";
    case CursorKind::SizeAll:
      return "move";
    case CursorKind::Wait:
      return "wait";
    case CursorKind::No:
      return "not-allowed";
    case CursorKind::Cross:
      return "crosshair";
    case CursorKind::SizeNWSE:
      return "nwse-resize";
    case CursorKind::SizeNESW:
      return "nesw-resize";
    default:
      return "default";
  }
}

}  // namespace

namespace Detail {
namespace {

// The one window of the process that holds the seat's pointer grab. GDK reports a grab taken over by
// another window of the same process only later, as an event; until then the old holder must not release
// the seat, which would release the new holder's grab.
GtkNativeWindow* grabHolder = nullptr;

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  GtkNativeWindow* self = Self(data);
  WindowInput input;
  input.kind = WindowInput::Kind::CloseRequest;
  if (!self->window.PreTranslateInput(input)) self->window.RequestClose();
  return TRUE;
}

gboolean OnTimer(gpointer data) {
  GtkNativeWindow* self = Self(data);
  self->timer = 0;
  // FireTimers may destroy the window; nothing of it is touched afterwards.
  self->window.FireTimers();
  return G_SOURCE_REMOVE;
}

gboolean OnGrabBroken(GtkWidget*, GdkEventGrabBroken* event, gpointer data) {
  GtkNativeWindow* self = Self(data);
  if (!event->keyboard) {
    self->grabbed = false;
    if (grabHolder == self) grabHolder = nullptr;
    WindowInput input;
    input.kind = WindowInput::Kind::GrabLost;
    std::weak_ptr<const char> alive = self->window.AliveToken();
    if (!self->window.PreTranslateInput(input) && !alive.expired()) self->window.CaptureChanged();
  }
  return TRUE;
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer data) {
  GtkNativeWindow* self = Self(data);
  // A grab asked for before the window was viewable is taken now.
  if (self->wantsGrab && !self->grabbed) self->Grab();
  return FALSE;
}

void OnDestroyed(GtkWidget*, gpointer data) {
  GtkNativeWindow* self = Self(data);
  self->ReleaseResources();
  self->window.NativeDestroyed();
}

}  // namespace

GtkNativeWindow::~GtkNativeWindow() {
  if (timer != 0) g_source_remove(timer);
  DestroySilently();
  ReleaseResources();
}

void GtkNativeWindow::ReleaseResources() {
  // The window's accessible may outlive the GtkWindow in a client's hands; it must not reach this window.
  if (widget) g_object_set_data(G_OBJECT(widget), "quarlo-window", nullptr);
  ForgetAccessibles(window.Link().get());
  if (screen) g_signal_handlers_disconnect_by_data(screen, this);
  screen = nullptr;
  if (keymap) g_signal_handlers_disconnect_by_data(keymap, this);
  keymap = nullptr;
  latinGroups.clear();
  if (im) {
    g_signal_handlers_disconnect_by_data(im, this);
    gtk_im_context_set_client_window(im, nullptr);
    g_object_unref(im);
  }
  im = nullptr;
  composing = false;
  active = false;
  fullScreen = false;
  CancelSettling();
  normalPlacement.reset();
  if (backBuffer) cairo_surface_destroy(backBuffer);
  backBuffer = nullptr;
  widget = nullptr;
  grabbed = false;
  wantsGrab = false;
  if (grabHolder == this) grabHolder = nullptr;
  keysDown.clear();
  wheel.Reset();
  CancelScrollQuiet();
  fingers.Reset();
}

void GtkNativeWindow::ArmTimer(double seconds) {
  if (timer != 0) g_source_remove(timer);
  timer = 0;
  if (seconds < 0) return;
  const auto ms = static_cast<guint>(std::clamp(std::llround(seconds * 1000.0), 1LL, 3000000000LL));
  timer = g_timeout_add_full(G_PRIORITY_DEFAULT, ms, OnTimer, this, nullptr);
}

bool GtkNativeWindow::Grab() {
  wantsGrab = true;
  // An open popup (a menu, a drop-down list) keeps the pointer: the window below it, whose press opened it,
  // may still ask for the pointer on its way out of that press.
  if (grabHolder && grabHolder != this && grabHolder->window.IsPopup() && !window.IsPopup()) return false;
  GdkWindow* gdk = Gdk();
  if (!gdk || !gdk_window_is_viewable(gdk)) return false;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdk));
  // Not owner events: every press, inside the window or not, comes to this window, as a capture does.
  grabbed = gdk_seat_grab(seat, gdk, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, nullptr, nullptr,
                          nullptr) == GDK_GRAB_SUCCESS;
  if (grabbed) {
    if (grabHolder && grabHolder != this) grabHolder->grabbed = false;
    grabHolder = this;
  }
  return grabbed;
}

void GtkNativeWindow::Ungrab() {
  wantsGrab = false;
  if (!grabbed) return;
  grabbed = false;
  if (grabHolder != this) return;
  grabHolder = nullptr;
  if (GdkWindow* gdk = Gdk()) gdk_seat_ungrab(gdk_display_get_default_seat(gdk_window_get_display(gdk)));
}

void GtkNativeWindow::UpdateCursor() { SetCursor(window.CurrentCursor()); }

void GtkNativeWindow::SetCursor(CursorKind kind) {
  GdkWindow* gdk = Gdk();
  if (!gdk || static_cast<int>(kind) == cursorKind) return;
  cursorKind = static_cast<int>(kind);
  GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(gdk), CursorName(kind));
  gdk_window_set_cursor(gdk, cursor);
  if (cursor) g_object_unref(cursor);
}

bool GtkNativeWindow::Create() {
  const WindowOptions& o = window.Options();
  const bool popup = window.IsPopup();
  widget = NewAccessibleGtkWindow(popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL, window);
  if (!widget) return false;
  GtkWindow* gw = GTK_WINDOW(widget);
  gtk_widget_set_app_paintable(widget, TRUE);
  gtk_window_set_title(gw, o.title.c_str());
  if (popup) {
    gtk_window_set_type_hint(gw, GDK_WINDOW_TYPE_HINT_POPUP_MENU);
  } else {
    gtk_window_set_decorated(gw, o.chrome == WindowChrome::Standard);
    gtk_window_set_resizable(gw, o.resizable);
    gtk_window_set_deletable(gw, true);
    if (o.toolWindow) gtk_window_set_type_hint(gw, GDK_WINDOW_TYPE_HINT_UTILITY);
    gtk_window_set_skip_taskbar_hint(gw, o.toolWindow);
    gtk_window_set_accept_focus(gw, o.activatable);
    gtk_window_set_keep_above(gw, o.topmost);
  }
  if (o.owner) gtk_window_set_transient_for(gw, GTK_WINDOW(o.owner));
  if (o.chrome == WindowChrome::Borderless && o.transparent) {
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget))) {
      gtk_widget_set_visual(widget, visual);
    }
  }
  gtk_widget_add_events(widget, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                                    GDK_KEY_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_ENTER_NOTIFY_MASK |
                                    GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK | GDK_TOUCHPAD_GESTURE_MASK);

  const float scale = TextScale();
  int width = static_cast<int>(std::lround(o.size.width * scale));
  int height = static_cast<int>(std::lround(o.size.height * scale));
  bool place = o.hasPosition;
  int x = static_cast<int>(std::lround(o.position.x));
  int y = static_cast<int>(std::lround(o.position.y));
  if (o.hasBounds) {
    width = static_cast<int>(std::lround(o.bounds.width));
    height = static_cast<int>(std::lround(o.bounds.height));
    x = static_cast<int>(std::lround(o.bounds.x));
    y = static_cast<int>(std::lround(o.bounds.y));
    place = true;
  }
  if (Application::Instance().Options().parkWindows && !popup) {
    x = kParkX;
    y = kParkY;
    place = true;
    gtk_window_set_focus_on_map(gw, FALSE);
  }
  SetClientPixels(std::max(width, 1), std::max(height, 1));
  if (place) gtk_window_move(gw, x, y);
  if (o.minSize.width > 0 || o.minSize.height > 0) {
    GdkGeometry geometry{};
    geometry.min_width = static_cast<int>(std::ceil(o.minSize.width * scale));
    geometry.min_height = static_cast<int>(std::ceil(o.minSize.height * scale));
    gtk_window_set_geometry_hints(gw, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }

  ConnectPaint(this);
  ConnectGeometry(this);
  g_signal_connect(widget, "delete-event", G_CALLBACK(OnDelete), this);
  ConnectInput(this);
  g_signal_connect(widget, "grab-broken-event", G_CALLBACK(OnGrabBroken), this);
  g_signal_connect(widget, "map-event", G_CALLBACK(OnMapped), this);
  g_signal_connect(widget, "destroy", G_CALLBACK(OnDestroyed), this);
  gtk_widget_realize(widget);
  if (o.inputTransparent) {
    cairo_region_t* none = cairo_region_create();
    gtk_widget_input_shape_combine_region(widget, none);
    cairo_region_destroy(none);
  }
  ConnectIme(this);
  // The desktop setting that shows access keys without Alt held (GTK hides them until Alt when it is on).
  gboolean autoMnemonics = TRUE;
  g_object_get(gtk_widget_get_settings(widget), "gtk-auto-mnemonics", &autoMnemonics, nullptr);
  window.SetKeyboardCues(!autoMnemonics);
  window.SetDpi(CurrentDpi());
  int clientWidth = 0;
  int clientHeight = 0;
  gtk_window_get_default_size(gw, &clientWidth, &clientHeight);
  window.SetClientSize(Size{clientWidth / scale, clientHeight / scale});
  return true;
}

void GtkNativeWindow::Destroy() {
  if (widget) gtk_widget_destroy(widget);
}

void GtkNativeWindow::DestroySilently() {
  if (!widget) return;
  GtkWidget* doomed = widget;
  g_signal_handlers_disconnect_by_data(doomed, this);
  if (grabbed) Ungrab();
  ReleaseResources();
  gtk_widget_destroy(doomed);
}

void GtkNativeWindow::Show(bool activate) {
  if (!widget) return;
  GtkWindow* gw = GTK_WINDOW(widget);
  const bool popup = window.IsPopup();
  const bool parked = Application::Instance().Options().parkWindows && !popup;
  // Where the program asked the window to appear is its normal placement until the desktop reports one.
  if (!gtk_widget_get_mapped(widget)) RememberNormalPlacement();
  if (activate && !parked && !popup && window.Options().activatable) {
    gtk_window_present(gw);
  } else {
    gtk_window_set_focus_on_map(gw, FALSE);
    gtk_widget_show(widget);
  }
}

void GtkNativeWindow::SetActivationToken(const std::string& token) {
  // GTK hands it to the desktop: on X11 as the window's startup id (ending the launcher's busy cursor), on
  // Wayland as the xdg-activation token of the next present.
  if (widget && !token.empty()) gtk_window_set_startup_id(GTK_WINDOW(widget), token.c_str());
}

void GtkNativeWindow::Hide() {
  if (widget) gtk_widget_hide(widget);
}

void GtkNativeWindow::SetTitle(const std::string& title) {
  if (widget) gtk_window_set_title(GTK_WINDOW(widget), title.c_str());
}

void GtkNativeWindow::Invalidate() {
  if (widget) gtk_widget_queue_draw(widget);
}

void GtkNativeWindow::SetCapture(bool capture) {
  if (capture) {
    Grab();
  } else {
    Ungrab();
  }
}

void GtkNativeWindow::SetTopmost(bool topmost) {
  if (widget) gtk_window_set_keep_above(GTK_WINDOW(widget), topmost);
}

void GtkNativeWindow::SetFrameDark(bool dark) { SetFrameThemeVariant(Gdk(), dark); }

}  // namespace Detail

std::unique_ptr<INativeWindow> CreateNativeWindow(Window& window) {
  return std::make_unique<Detail::GtkNativeWindow>(window);
}

}  // namespace Quarlo::Widget
