// Painting the GTK native window: the draw signal paints the widget tree into a Cairo back buffer in device
// pixels, which is then copied to the window.

#include <algorithm>

#include "widget/detail/cairo_canvas.h"
#include "widget/detail/gtk/gtk_access.h"
#include "widget/detail/gtk/gtk_window.h"
#include "widget/detail/gtk/gtk_window_parts.h"
#include "widget/window.h"

namespace Quarlo::Widget::Detail {
namespace {

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  Self(data)->Paint(cr);
  StartHeldAccessibilityBridge();
  return TRUE;
}

// The window's pixels in device units. On X11 the display's own image kind lives in shared memory, so the
// server reads it where it is drawn instead of from a second, copied buffer.
cairo_surface_t* NewBackBuffer(GdkWindow* gdk, int width, int height) {
  if (gdk) {
    cairo_surface_t* shared =
        gdk_window_create_similar_image_surface(gdk, CAIRO_FORMAT_ARGB32, width, height, 1);
    if (shared && cairo_surface_get_type(shared) == CAIRO_SURFACE_TYPE_IMAGE) return shared;
    if (shared) cairo_surface_destroy(shared);
  }
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

}  // namespace

void GtkNativeWindow::Paint(cairo_t* cr) {
  if (painting || !widget) return;
  painting = true;
  window.SetDpi(CurrentDpi());
  const int factor = std::max(gtk_widget_get_scale_factor(widget), 1);
  const int width = std::max(gtk_widget_get_allocated_width(widget) * factor, 1);
  const int height = std::max(gtk_widget_get_allocated_height(widget) * factor, 1);
  if (backBuffer && (cairo_image_surface_get_width(backBuffer) != width ||
                     cairo_image_surface_get_height(backBuffer) != height)) {
    cairo_surface_destroy(backBuffer);
    backBuffer = nullptr;
  }
  if (!backBuffer) backBuffer = NewBackBuffer(gtk_widget_get_window(widget), width, height);
  if (cairo_surface_status(backBuffer) == CAIRO_STATUS_SUCCESS) {
    cairo_t* target = cairo_create(backBuffer);
    {
      CairoCanvas canvas(target, window.Dpi() / 96.0f);
      window.Paint(canvas);
    }
    cairo_destroy(target);
    cairo_surface_flush(backBuffer);
    cairo_save(cr);
    cairo_scale(cr, 1.0 / factor, 1.0 / factor);
    cairo_set_source_surface(cr, backBuffer, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
  } else {
    cairo_surface_destroy(backBuffer);
    backBuffer = nullptr;
  }
  painting = false;
}

void ConnectPaint(GtkNativeWindow* self) { g_signal_connect(self->widget, "draw", G_CALLBACK(OnDraw), self); }

}  // namespace Quarlo::Widget::Detail
