#pragma once
// What the files of the GTK native window share. GtkNativeWindow is defined across several files, one job
// each: the window's life (gtk_window.cpp), its size, placement and scale (gtk_window_geometry.cpp), its
// painting (gtk_window_paint.cpp), the translation of GDK input (gtk_input_translation.cpp, with finger
// gestures in gtk_gesture_translation.cpp) and the input method (gtk_input_method.cpp). Each of them hooks up
// the GTK signals of its own job.

#include <gdk/gdk.h>
#include <glib.h>

namespace Quarlo::Widget::Detail {

class GtkNativeWindow;

// Where parked windows go (QUARLO_VIEW_PARK_WINDOWS): off every screen, yet mapped and painted.
constexpr int kParkX = -30000;
constexpr int kParkY = 100;

// The window a signal handler was connected for.
inline GtkNativeWindow* Self(gpointer data) { return static_cast<GtkNativeWindow*>(data); }

// Create calls these on the new GtkWindow, before it is realized: the draw signal; the allocation, scale,
// resolution and window-state signals; the pointer, wheel, crossing, key and focus events and the keymap.
void ConnectPaint(GtkNativeWindow* self);
void ConnectGeometry(GtkNativeWindow* self);
void ConnectInput(GtkNativeWindow* self);
// Called by ConnectInput: the touchpad's pinch events.
void ConnectGestures(GtkNativeWindow* self);
// The scroll handler offers a touchpad's or touch screen's smooth delta, and the desktop's fingers-lifted
// event, here first: true when the tree took it as a finger gesture, false when it should be the wheel.
bool TranslateFingerScroll(GtkNativeWindow* self, GdkEventScroll* event);
// Create calls it once the window is realized: the window's input-method context and its signals.
void ConnectIme(GtkNativeWindow* self);

}  // namespace Quarlo::Widget::Detail
