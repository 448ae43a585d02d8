// GDK input on the GTK native window turned into the toolkit's input records: pointer presses, releases and
// moves (offered to the window first, with the desktop's double clicks), the wheel, the pointer leaving,
// keys as Windows virtual keys (the input method sees each key first) with the characters they type, and
// the window gaining and losing the keyboard focus.

#include <cmath>
#include <string>

#include "widget/detail/gtk/gtk_window.h"
#include "widget/detail/gtk/gtk_window_parts.h"
#include "widget/detail/gtk/key_codes.h"
#include "widget/events.h"
#include "widget/input/virtual_keys.h"
#include "widget/window.h"

namespace Quarlo::Widget {
namespace {

uint8_t ModifiersOf(guint state) {
  uint8_t bits = 0;
  if (state & GDK_SHIFT_MASK) bits |= Modifier::Shift;
  if (state & GDK_CONTROL_MASK) bits |= Modifier::Ctrl;
  if (state & GDK_MOD1_MASK) bits |= Modifier::Alt;
  if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) bits |= Modifier::Win;
  return bits;
}

PointerButton ButtonOf(guint button) {
  switch (button) {
    case 1:
      return PointerButton::Left;
    case 2:
      return PointerButton::Middle;
    case 3:
      return PointerButton::Right;
    case 8:
      return PointerButton::Back;
    case 9:
      return PointerButton::Forward;
    default:
      return PointerButton::None;
  }
}

// The side buttons go to the window alone (PreTranslateInput); the tree never sees them.
bool RoutedToTree(PointerButton button) {
  return button != PointerButton::None && button != PointerButton::Back && button != PointerButton::Forward;
}

PointerDevice DeviceOf(const GdkEvent* event) {
  GdkDevice* device = gdk_event_get_source_device(event);
  switch (device ? gdk_device_get_source(device) : GDK_SOURCE_MOUSE) {
    case GDK_SOURCE_PEN:
    case GDK_SOURCE_ERASER:
      return PointerDevice::Pen;
    case GDK_SOURCE_TOUCHSCREEN:
      return PointerDevice::Touch;
    default:
      return PointerDevice::Mouse;
  }
}

}  // namespace

namespace Detail {
namespace {

Point DipsOf(GtkNativeWindow* self, double x, double y) {
  const float scale = self->TextScale();
  return Point{static_cast<float>(x / scale), static_cast<float>(y / scale)};
}

bool InsideClient(GtkWidget* widget, double x, double y) {
  return x >= 0 && y >= 0 && x < gtk_widget_get_allocated_width(widget) &&
         y < gtk_widget_get_allocated_height(widget);
}

// Counts a press as the second of a double click the way the desktop's settings say, and a third press as
// a plain one again (GDK's own 2BUTTON/3BUTTON events arrive in addition to the presses and are ignored).
int32_t ClickCount(GtkNativeWindow* self, const GdkEventButton* event) {
  gint doubleTime = 400;
  gint doubleDistance = 5;
  g_object_get(gtk_widget_get_settings(self->widget), "gtk-double-click-time", &doubleTime,
               "gtk-double-click-distance", &doubleDistance, nullptr);
  const Point at{static_cast<float>(event->x_root), static_cast<float>(event->y_root)};
  const bool isDouble = !self->lastPressWasDouble && event->button == self->lastPressButton &&
                        event->time - self->lastPressTime <= static_cast<uint32_t>(doubleTime) &&
                        std::fabs(at.x - self->lastPressPoint.x) <= doubleDistance &&
                        std::fabs(at.y - self->lastPressPoint.y) <= doubleDistance;
  self->lastPressTime = event->time;
  self->lastPressButton = event->button;
  self->lastPressPoint = at;
  self->lastPressWasDouble = isDouble;
  return isDouble ? 2 : 1;
}

gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  GtkNativeWindow* self = Self(data);
  if (event->type != GDK_BUTTON_PRESS) return TRUE;
  WindowInput input;
  input.kind = WindowInput::Kind::ButtonPress;
  input.screen = Point{static_cast<float>(event->x_root), static_cast<float>(event->y_root)};
  input.inside = InsideClient(widget, event->x, event->y);
  input.button = ButtonOf(event->button);
  input.clicks = ClickCount(self, event);
  input.modifiers = ModifiersOf(event->state);
  std::weak_ptr<const char> alive = self->window.AliveToken();
  if (self->window.PreTranslateInput(input) || alive.expired()) return TRUE;
  if (!self->window.IsInputEnabled() || !RoutedToTree(input.button)) {
    // A press the tree never saw (a modal dialog runs) must not make the next one a double click.
    self->lastPressButton = 0;
    return TRUE;
  }
  PointerEvent e;
  e.position = DipsOf(self, event->x, event->y);
  e.button = input.button;
  e.modifiers = input.modifiers;
  e.clicks = input.clicks;
  e.device = DeviceOf(reinterpret_cast<const GdkEvent*>(event));
  self->window.PointerDown(e);
  if (!alive.expired()) self->UpdateCursor();
  return TRUE;
}

// Releases and moves are offered to the window first too: an open menu takes them all, wherever they are.
bool OfferPointer(GtkNativeWindow* self, GtkWidget* widget, WindowInput::Kind kind, double x, double y,
                  double xRoot, double yRoot, PointerButton button, unsigned state) {
  WindowInput input;
  input.kind = kind;
  input.screen = Point{static_cast<float>(xRoot), static_cast<float>(yRoot)};
  input.inside = InsideClient(widget, x, y);
  input.button = button;
  input.clicks = kind == WindowInput::Kind::ButtonRelease ? 1 : 0;
  input.modifiers = ModifiersOf(state);
  std::weak_ptr<const char> alive = self->window.AliveToken();
  return self->window.PreTranslateInput(input) || alive.expired();
}

gboolean OnButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  GtkNativeWindow* self = Self(data);
  const PointerButton button = ButtonOf(event->button);
  if (OfferPointer(self, widget, WindowInput::Kind::ButtonRelease, event->x, event->y, event->x_root,
                   event->y_root, button, event->state)) {
    return TRUE;
  }
  if (!self->window.IsInputEnabled() || !RoutedToTree(button)) return TRUE;
  PointerEvent e;
  e.position = DipsOf(self, event->x, event->y);
  e.button = button;
  e.modifiers = ModifiersOf(event->state);
  e.clicks = 1;
  e.device = DeviceOf(reinterpret_cast<const GdkEvent*>(event));
  std::weak_ptr<const char> alive = self->window.AliveToken();
  self->window.PointerUp(e);
  if (!alive.expired()) self->UpdateCursor();
  return TRUE;
}

gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer data) {
  GtkNativeWindow* self = Self(data);
  if (OfferPointer(self, widget, WindowInput::Kind::PointerMove, event->x, event->y, event->x_root,
                   event->y_root, PointerButton::None, event->state)) {
    return TRUE;
  }
  if (!self->window.IsInputEnabled()) return TRUE;
  PointerEvent e;
  e.position = DipsOf(self, event->x, event->y);
  e.modifiers = ModifiersOf(event->state);
  e.device = DeviceOf(reinterpret_cast<const GdkEvent*>(event));
  std::weak_ptr<const char> alive = self->window.AliveToken();
  self->window.PointerMove(e);
  if (!alive.expired()) self->UpdateCursor();
  return TRUE;
}

gboolean OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer data) {
  GtkNativeWindow* self = Self(data);
  if (event->mode == GDK_CROSSING_NORMAL || event->mode == GDK_CROSSING_UNGRAB) {
    self->wheel.Reset();
    self->fingers.Reset();
    self->window.PointerLeave();
  }
  return FALSE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
  GtkNativeWindow* self = Self(data);
  if (!self->window.IsInputEnabled()) return TRUE;
  // With smooth scrolling on, GDK also emulates the old wheel-button events; take only one of the two.
  if (gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(event))) return TRUE;
  if (TranslateFingerScroll(self, event)) return TRUE;
  WheelEvent e;
  e.position = DipsOf(self, event->x, event->y);
  e.modifiers = ModifiersOf(event->state);
  switch (event->direction) {
    case GDK_SCROLL_UP:
      e.deltaY = 1;
      break;
    case GDK_SCROLL_DOWN:
      e.deltaY = -1;
      break;
    case GDK_SCROLL_LEFT:
      e.deltaX = -1;
      break;
    case GDK_SCROLL_RIGHT:
      e.deltaX = 1;
      break;
    case GDK_SCROLL_SMOOTH: {
      if (gdk_event_is_scroll_stop_event(reinterpret_cast<GdkEvent*>(event))) {
        self->wheel.Reset();
        return TRUE;
      }
      // GDK's smooth deltas are in notches with y pointing down; the toolkit's point away from the user.
      const Input::WheelStep step = self->wheel.Add(event->delta_x, -event->delta_y);
      if (step.IsEmpty()) return TRUE;
      e.deltaX = step.deltaX;
      e.deltaY = step.deltaY;
      e.precise = step.precise;
      break;
    }
  }
  self->window.Wheel(e);
  return TRUE;
}

uint32_t LevelZeroKeyval(GdkKeymap* keymap, uint32_t keycode, GdkModifierType state, int group) {
  guint keyval = 0;
  gdk_keymap_translate_keyboard_state(keymap, keycode, state, group, &keyval, nullptr, nullptr, nullptr);
  return keyval;
}

KeyEvent KeyEventOf(GdkEventKey* event, bool press, GtkNativeWindow* self) {
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  Detail::KeyPress p;
  // The key's symbol without Shift (Num Lock kept, so the keypad gives digits when it is on).
  p.keyval = LevelZeroKeyval(keymap, event->hardware_keycode,
                             static_cast<GdkModifierType>(event->state & GDK_MOD2_MASK), event->group);
  p.keycode = event->hardware_keycode;
  p.latinGroup = self->GroupTypesLatin(keymap, event->group);
  const Detail::WindowsKey key = Detail::TranslateKey(p);
  KeyEvent e;
  e.key = key.vk;
  e.scanCode = key.scanCode;
  e.extended = key.extended;
  e.modifiers = ModifiersOf(event->state);
  const uint8_t own = Vk::ModifierOfKey(e.key);
  e.modifiers = press ? (e.modifiers | own) : (e.modifiers & ~own);
  e.system = (e.modifiers & Modifier::Alt) != 0 && (e.modifiers & Modifier::Ctrl) == 0;
  if (press) {
    e.repeat = !self->keysDown.insert(event->hardware_keycode).second;
  } else {
    self->keysDown.erase(event->hardware_keycode);
  }
  return e;
}

// The input method sees every key first. It may take the key for a composition (nothing more is sent), or
// turn it into committed text (the key goes on, and the text becomes its characters), or let it pass (the
// key goes on, and its symbol becomes the character, as Alt chords need for access keys).
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  GtkNativeWindow* self = Self(data);
  if (!self->window.IsInputEnabled()) return TRUE;
  std::weak_ptr<const char> alive = self->window.AliveToken();
  self->filteringKey = true;
  self->preeditDuringKey = false;
  self->commitDuringKey.clear();
  const bool filtered = self->im && gtk_im_context_filter_keypress(self->im, event);
  if (alive.expired()) return TRUE;
  self->filteringKey = false;
  const std::string committed = std::move(self->commitDuringKey);
  if (filtered && (self->composing || self->preeditDuringKey || committed.empty())) {
    if (!committed.empty()) self->window.CommitText(committed);
    return TRUE;
  }
  const KeyEvent key = KeyEventOf(event, true, self);
  bool handled = key.key != 0 && self->window.KeyDown(key);
  if (alive.expired()) return TRUE;
  if (!committed.empty()) return self->window.CommitText(committed) || handled || filtered;
  const gunichar c = gdk_keyval_to_unicode(event->keyval);
  // Ctrl chords produce no text, as on the desktop's own text fields; control characters are dropped by
  // the routing.
  if (c != 0 && (key.modifiers & Modifier::Ctrl) == 0) {
    CharEvent ch;
    ch.codePoint = c;
    ch.modifiers = key.modifiers;
    ch.system = key.system;
    handled = self->window.Char(ch) || handled;
  }
  return handled ? TRUE : FALSE;
}

gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data) {
  GtkNativeWindow* self = Self(data);
  if (self->im && gtk_im_context_filter_keypress(self->im, event)) return TRUE;
  const KeyEvent key = KeyEventOf(event, false, self);
  if (!self->window.IsInputEnabled() || key.key == 0) return TRUE;
  return self->window.KeyUp(key) ? TRUE : FALSE;
}

gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
  GtkNativeWindow* self = Self(data);
  self->active = true;
  if (self->im && self->imeTarget) gtk_im_context_focus_in(self->im);
  self->window.Activated(true);
  return FALSE;
}

gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
  GtkNativeWindow* self = Self(data);
  self->active = false;
  // Keys held while the focus left never report their release here.
  self->keysDown.clear();
  self->wheel.Reset();
  if (self->im) gtk_im_context_focus_out(self->im);
  self->window.Activated(false);
  return FALSE;
}

void OnKeysChanged(GdkKeymap*, gpointer data) { Self(data)->latinGroups.clear(); }

}  // namespace

void ConnectInput(GtkNativeWindow* self) {
  GtkWidget* widget = self->widget;
  g_signal_connect(widget, "button-press-event", G_CALLBACK(OnButtonPress), self);
  g_signal_connect(widget, "button-release-event", G_CALLBACK(OnButtonRelease), self);
  g_signal_connect(widget, "motion-notify-event", G_CALLBACK(OnMotion), self);
  g_signal_connect(widget, "leave-notify-event", G_CALLBACK(OnLeave), self);
  g_signal_connect(widget, "scroll-event", G_CALLBACK(OnScroll), self);
  ConnectGestures(self);
  g_signal_connect(widget, "key-press-event", G_CALLBACK(OnKeyPress), self);
  g_signal_connect(widget, "key-release-event", G_CALLBACK(OnKeyRelease), self);
  g_signal_connect(widget, "focus-in-event", G_CALLBACK(OnFocusIn), self);
  g_signal_connect(widget, "focus-out-event", G_CALLBACK(OnFocusOut), self);
  self->keymap = gdk_keymap_get_for_display(gtk_widget_get_display(widget));
  g_signal_connect(self->keymap, "keys-changed", G_CALLBACK(OnKeysChanged), self);
}

bool GtkNativeWindow::GroupTypesLatin(GdkKeymap* map, int group) {
  if (auto it = latinGroups.find(group); it != latinGroups.end()) return it->second;
  const bool latin = TypesLatinLetters(
      [&](uint32_t keycode) { return LevelZeroKeyval(map, keycode, GdkModifierType(0), group); });
  latinGroups[group] = latin;
  return latin;
}

}  // namespace Detail
}  // namespace Quarlo::Widget
