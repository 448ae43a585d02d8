// The test-mode finger feed on GTK (widget/finger_feed.h): lines from a FIFO become GDK events with a
// touchpad's or touch screen's source device, handed to GTK's own event dispatch for the window.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "widget/finger_feed.h"
// After every toolkit header: Xlib's macros clash with the toolkit's names.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace Quarlo::Widget {
namespace {

// Bytes past this limit are dropped up to the next newline, so an overlong line is played as its
// first 256 bytes.
constexpr size_t kMaxLineBytes = 256;
// The touchpad gets this id and the touch screen the next one.
constexpr int kTestDeviceId = 0x7E57;

// A device as the X server would describe a touchpad or a touch screen, for the events' source.
GdkDevice* MakeDevice(GdkDisplay* display, GdkInputSource source, const char* name, int id) {
  // Returns null when the display has no default seat, no pointer or no device manager; the caller
  // then refuses to start the feed. The device-manager call is deprecated, so its warning is
  // silenced around it.
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GdkDeviceManager* manager = gdk_display_get_device_manager(display);
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (pointer == nullptr || manager == nullptr) return nullptr;
  return GDK_DEVICE(g_object_new(gdk_x11_device_xi2_get_type(), "name", name, "type", GDK_DEVICE_TYPE_SLAVE,
                                 "input-source", source, "input-mode", GDK_MODE_SCREEN, "has-cursor", FALSE,
                                 "display", display, "device-manager", manager, "device-id", id, nullptr));
}

class Feed {
 public:
  Feed(GtkWidget* window, GdkDevice* touchpad, GdkDevice* screen,
       std::function<void(const std::string&)> played)
      : window_(window), touchpad_(touchpad), screen_(screen), played_(std::move(played)) {
    // The weak pointer sets window_ to null when the window is finalized, so later lines are
    // refused instead of touching a freed widget.
    g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }

  // Reads at most 512 bytes per wake-up, and a partial line waits in pending_ until a later read
  // brings its newline. Each finished line is reported through played_ either as it is or as
  // "refused <line>", for example "tap 10 20" or "refused tap 10". A read of zero bytes or an
  // error (such as nothing available on the non-blocking FIFO) is ignored.
  void Read(int fd) {
    std::array<char, 512> chunk{};
    const ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) {
      if (chunk[i] != '\n') {
        if (pending_.size() < kMaxLineBytes) pending_.push_back(chunk[i]);
        continue;
      }
      const std::string line = std::exchange(pending_, {});
      played_(Play(line) ? line : "refused " + line);
    }
  }

 private:
  // The window must still exist and be realized. A missing verb, an unknown verb or a missing or
  // non-numeric argument makes the line refused.
  bool Play(const std::string& line) {
    if (window_ == nullptr || gtk_widget_get_window(window_) == nullptr) return false;
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    double a = 0, b = 0, x = 0, y = 0;
    if (verb == "scroll" && in >> a >> b >> x >> y) return Scroll(a, b, x, y, false);
    if (verb == "scroll-stop" && in >> x >> y) return Scroll(0, 0, x, y, true);
    if (verb == "tap" && in >> x >> y) return Tap(x, y);
    std::string phase;
    if (verb == "pinch" && in >> phase >> a >> x >> y) return Pinch(phase, a, x, y);
    return false;
  }

  // The event holds its own reference on the GdkWindow, which gdk_event_free releases. The device
  // is the seat's real pointer, and the source device is the fake one: gesture translation reads
  // the source device to tell fingers from a wheel.
  GdkEvent* NewEvent(GdkEventType type, GdkDevice* source) {
    GdkEvent* event = gdk_event_new(type);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window_)));
    event->any.send_event = FALSE;
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
    gdk_event_set_device(event, gdk_seat_get_pointer(seat));
    gdk_event_set_source_device(event, source);
    return event;
  }

  // GDK event times are 32-bit milliseconds, so the monotonic clock's microseconds are divided by
  // 1000 and truncated.
  static guint32 Now() { return static_cast<guint32>(g_get_monotonic_time() / 1000); }

  // GTK dispatches the event synchronously, so by the time it is freed every handler has already
  // seen it.
  void Deliver(GdkEvent* event) {
    gtk_main_do_event(event);
    gdk_event_free(event);
  }

  // A smooth scroll from the touchpad; the stop flag marks the end of the finger motion, with zero
  // deltas.
  bool Scroll(double dx, double dy, double x, double y, bool stop) {
    GdkEvent* event = NewEvent(GDK_SCROLL, touchpad_);
    GdkEventScroll& s = event->scroll;
    s.time = Now();
    s.x = x;
    s.y = y;
    RootOf(x, y, s.x_root, s.y_root);
    s.direction = GDK_SCROLL_SMOOTH;
    s.delta_x = dx;
    s.delta_y = dy;
    s.is_stop = stop ? 1 : 0;
    Deliver(event);
    return true;
  }

  // Only begin, update and end are accepted; any other phase word refuses the line.
  bool Pinch(const std::string& phase, double scale, double x, double y) {
    GdkTouchpadGesturePhase gdkPhase;
    if (phase == "begin") {
      gdkPhase = GDK_TOUCHPAD_GESTURE_PHASE_BEGIN;
    } else if (phase == "update") {
      gdkPhase = GDK_TOUCHPAD_GESTURE_PHASE_UPDATE;
    } else if (phase == "end") {
      gdkPhase = GDK_TOUCHPAD_GESTURE_PHASE_END;
    } else {
      return false;
    }
    GdkEvent* event = NewEvent(GDK_TOUCHPAD_PINCH, touchpad_);
    GdkEventTouchpadPinch& p = event->touchpad_pinch;
    p.phase = static_cast<gint8>(gdkPhase);
    p.n_fingers = 2;
    p.time = Now();
    p.x = x;
    p.y = y;
    RootOf(x, y, p.x_root, p.y_root);
    p.scale = scale;
    Deliver(event);
    return true;
  }

  // A touch screen's tap reaches a window that takes no touch events as the pointer it emulates.
  bool Tap(double x, double y) {
    // A tap is a left-button press followed by a release at the same point, both sourced from the
    // touch screen.
    for (const GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* event = NewEvent(type, screen_);
      GdkEventButton& button = event->button;
      button.time = Now();
      button.x = x;
      button.y = y;
      RootOf(x, y, button.x_root, button.y_root);
      button.button = 1;
      Deliver(event);
    }
    return true;
  }

  // Screen coordinates are the window's origin plus the window-relative point: an origin of (100,
  // 50) and the point (10, 20) give (110, 70).
  void RootOf(double x, double y, gdouble& xRoot, gdouble& yRoot) const {
    gint left = 0, top = 0;
    gdk_window_get_origin(gtk_widget_get_window(window_), &left, &top);
    xRoot = left + x;
    yRoot = top + y;
  }

  GtkWidget* window_;
  GdkDevice* touchpad_;
  GdkDevice* screen_;
  std::function<void(const std::string&)> played_;
  std::string pending_;
};

}  // namespace

bool StartFingerFeed(const std::string& path, NativeHandle handle,
                     std::function<void(const std::string&)> played) {
  auto* window = static_cast<GtkWidget*>(handle);
  GdkDisplay* display = window ? gtk_widget_get_display(window) : nullptr;
  // Only X11 displays are accepted, because the fake devices are XI2 device objects.
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
  GdkDevice* touchpad = MakeDevice(display, GDK_SOURCE_TOUCHPAD, "Test touchpad", kTestDeviceId);
  GdkDevice* screen = MakeDevice(display, GDK_SOURCE_TOUCHSCREEN, "Test touch screen", kTestDeviceId + 1);
  if (touchpad == nullptr || screen == nullptr) return false;
  // Read and write, so that the FIFO never reports the test's writer gone between its lines.
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // The feed is read until the program exits.
  static std::unique_ptr<Feed> kept;
  // The raw pointer handed to the watch stays valid only while this static holder keeps the feed.
  kept = std::make_unique<Feed>(window, touchpad, screen, std::move(played));
  Feed* feed = kept.get();
  GIOChannel* channel = g_io_channel_unix_new(fd);
  // Read runs on each readable wake-up, and returning G_SOURCE_CONTINUE keeps the watch installed.
  g_io_add_watch(
      channel, G_IO_IN,
      [](GIOChannel* source, GIOCondition, gpointer data) -> gboolean {
        static_cast<Feed*>(data)->Read(g_io_channel_unix_get_fd(source));
        return G_SOURCE_CONTINUE;
      },
      feed);
  // The watch holds its own reference on the channel, so dropping this one leaves the channel
  // alive for the watch.
  g_io_channel_unref(channel);
  return true;
}

}  // namespace Quarlo::Widget
