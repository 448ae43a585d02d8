// Finger gestures on the GTK native window: a touchpad's or touch screen's smooth scrolling becomes the
// toolkit's scroll gesture (deltas scaled to DIPs, one end per gesture) and a touchpad pinch its pinch. A
// mouse wheel sends smooth events too on X11, so the source device tells fingers from notches, never the
// event type. What the tree does not take as a gesture stays the wheel it always was.

#include <algorithm>

#include "widget/detail/gtk/gtk_window.h"
#include "widget/detail/gtk/gtk_window_parts.h"
#include "widget/events.h"
#include "widget/window.h"

namespace Quarlo::Widget::Detail {
namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

// Fingers, or nothing for a wheel (and any other device) whose smooth deltas stay notches.
std::optional<ScrollSource> FingerSourceOf(const GdkEvent* event) {
  GdkDevice* device = gdk_event_get_source_device(event);
  switch (device ? gdk_device_get_source(device) : GDK_SOURCE_MOUSE) {
    case GDK_SOURCE_TOUCHPAD:
      return ScrollSource::Touchpad;
    case GDK_SOURCE_TOUCHSCREEN:
      return ScrollSource::TouchScreen;
    default:
      return std::nullopt;
  }
}

uint8_t GestureModifiers(guint state) {
  uint8_t bits = 0;
  if (state & GDK_SHIFT_MASK) bits |= Modifier::Shift;
  if (state & GDK_CONTROL_MASK) bits |= Modifier::Ctrl;
  if (state & GDK_MOD1_MASK) bits |= Modifier::Alt;
  return bits;
}

Point WindowDips(GtkNativeWindow* self, double x, double y) {
  const float scale = self->TextScale();
  return Point{static_cast<float>(x / scale), static_cast<float>(y / scale)};
}

gboolean OnScrollQuiet(gpointer data) {
  GtkNativeWindow* self = Self(data);
  self->scrollQuietTimer = 0;
  if (const std::optional<GestureEvent> end = self->fingers.Quiet()) self->window.Gesture(*end);
  return G_SOURCE_REMOVE;
}

GestureKind PinchKindOf(GdkTouchpadGesturePhase phase) {
  switch (phase) {
    case GDK_TOUCHPAD_GESTURE_PHASE_BEGIN:
      return GestureKind::PinchBegin;
    case GDK_TOUCHPAD_GESTURE_PHASE_UPDATE:
      return GestureKind::PinchUpdate;
    case GDK_TOUCHPAD_GESTURE_PHASE_END:
    case GDK_TOUCHPAD_GESTURE_PHASE_CANCEL:
      break;
  }
  return GestureKind::PinchEnd;
}

gboolean OnGestureEvent(GtkWidget*, GdkEvent* event, gpointer data) {
  if (event->type != GDK_TOUCHPAD_PINCH) return FALSE;
  GtkNativeWindow* self = Self(data);
  if (!self->window.IsInputEnabled()) return TRUE;
  const GdkEventTouchpadPinch& pinch = event->touchpad_pinch;
  GestureEvent e;
  e.kind = PinchKindOf(static_cast<GdkTouchpadGesturePhase>(pinch.phase));
  e.source = ScrollSource::Touchpad;
  e.position = WindowDips(self, pinch.x, pinch.y);
  e.scale = pinch.scale;
  e.time = pinch.time / kMillisecondsPerSecond;
  e.modifiers = GestureModifiers(pinch.state);
  self->window.Gesture(e);
  return TRUE;
}

}  // namespace

bool TranslateFingerScroll(GtkNativeWindow* self, GdkEventScroll* event) {
  if (event->direction != GDK_SCROLL_SMOOTH) return false;
  const GdkEvent* raw = reinterpret_cast<const GdkEvent*>(event);
  if (gdk_event_is_scroll_stop_event(raw)) {
    self->CancelScrollQuiet();
    if (const std::optional<GestureEvent> end = self->fingers.Stop(event->time / kMillisecondsPerSecond))
      self->window.Gesture(*end);
    // The wheel's remainder of the gesture is dropped by the scroll handler as before.
    return false;
  }
  const std::optional<ScrollSource> source = FingerSourceOf(raw);
  if (!source) return false;
  Input::SmoothDelta delta;
  delta.unitsX = event->delta_x;
  delta.unitsY = event->delta_y;
  delta.position = WindowDips(self, event->x, event->y);
  delta.time = event->time / kMillisecondsPerSecond;
  delta.source = *source;
  delta.modifiers = GestureModifiers(event->state);
  const std::optional<GestureEvent> gesture = self->fingers.Scroll(delta, self->window.ClientSize());
  if (!gesture) return true;
  const bool taken = self->window.Gesture(*gesture);
  if (!taken) {
    self->fingers.Reset();
    return false;
  }
  if (self->fingers.WantsQuietTimer()) self->ArmScrollQuiet();
  return true;
}

void GtkNativeWindow::ArmScrollQuiet() {
  CancelScrollQuiet();
  const auto ms = static_cast<guint>(Input::kScrollQuietSeconds * kMillisecondsPerSecond);
  scrollQuietTimer = g_timeout_add_full(G_PRIORITY_DEFAULT, ms, OnScrollQuiet, this, nullptr);
}

void GtkNativeWindow::CancelScrollQuiet() {
  if (scrollQuietTimer != 0) g_source_remove(scrollQuietTimer);
  scrollQuietTimer = 0;
}

void ConnectGestures(GtkNativeWindow* self) {
  g_signal_connect(self->widget, "event", G_CALLBACK(OnGestureEvent), self);
}

}  // namespace Quarlo::Widget::Detail
