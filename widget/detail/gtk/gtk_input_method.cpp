// The input method of the GTK native window: its GtkIMContext (ibus, fcitx) turned into the toolkit's
// composition events and committed text, the focused widget's caret telling the input method where to put
// its candidate window, and a composition dropped when the focus moves on.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "widget/detail/gtk/gtk_window.h"
#include "widget/detail/gtk/gtk_window_parts.h"
#include "widget/events.h"
#include "widget/input/ime_composition.h"
#include "widget/window.h"

namespace Quarlo::Widget::Detail {
namespace {

void OnImCommit(GtkIMContext*, gchar* text, gpointer data) {
  GtkNativeWindow* self = Self(data);
  if (self->droppingComposition) return;
  // During a key press typed text waits for the key's own event; otherwise (an input method that answers
  // later, a candidate chosen with the pointer) it goes out at once. The result of an open composition goes
  // out at once too: it replaces the pre-edit the widget shows, before the pre-edit that follows it.
  if (self->filteringKey && !self->window.IsComposing()) {
    self->commitDuringKey += text;
    return;
  }
  if (self->window.IsInputEnabled()) self->window.CommitText(text);
}

void SendComposition(GtkNativeWindow* self, ImeEventKind kind) {
  if (self->droppingComposition) return;
  ImeEvent e;
  e.kind = kind;
  self->window.Composition(e);
}

void OnImPreeditStart(GtkIMContext*, gpointer data) {
  GtkNativeWindow* self = Self(data);
  self->composing = true;
  self->preeditDuringKey = true;
  SendComposition(self, ImeEventKind::Started);
}

// The attribute of each character of the pre-edit: the part the input method converts shows highlighted.
std::vector<Input::ImeAttribute> PreeditAttributes(const gchar* text, PangoAttrList* attrs) {
  const glong count = g_utf8_strlen(text, -1);
  std::vector<Input::ImeAttribute> out(static_cast<size_t>(count), Input::ImeAttribute::Input);
  PangoAttrIterator* it = pango_attr_list_get_iterator(attrs);
  do {
    gint start = 0;
    gint end = 0;
    pango_attr_iterator_range(it, &start, &end);
    if (!pango_attr_iterator_get(it, PANGO_ATTR_BACKGROUND)) continue;
    const glong first = g_utf8_pointer_to_offset(text, text + std::min<gint>(start, std::strlen(text)));
    const glong last = g_utf8_pointer_to_offset(text, text + std::min<gint>(end, std::strlen(text)));
    for (glong i = first; i < last && i < count; ++i)
      out[static_cast<size_t>(i)] = Input::ImeAttribute::TargetConverted;
  } while (pango_attr_iterator_next(it));
  pango_attr_iterator_destroy(it);
  return out;
}

void OnImPreeditChanged(GtkIMContext* im, gpointer data) {
  GtkNativeWindow* self = Self(data);
  self->preeditDuringKey = true;
  if (self->droppingComposition) return;
  gchar* text = nullptr;
  PangoAttrList* attrs = nullptr;
  gint cursor = 0;
  gtk_im_context_get_preedit_string(im, &text, &attrs, &cursor);
  const ImeEvent e = Input::CompositionUpdate(text, static_cast<size_t>(std::max(cursor, 0)),
                                              PreeditAttributes(text, attrs));
  g_free(text);
  pango_attr_list_unref(attrs);
  std::weak_ptr<const char> alive = self->window.AliveToken();
  self->window.Composition(e);
  if (!alive.expired()) self->PlaceImeWindow(self->window.ImeCaretRect());
}

void OnImPreeditEnd(GtkIMContext*, gpointer data) {
  GtkNativeWindow* self = Self(data);
  self->composing = false;
  self->preeditDuringKey = true;
  SendComposition(self, ImeEventKind::Ended);
}

}  // namespace

void ConnectIme(GtkNativeWindow* self) {
  self->im = gtk_im_multicontext_new();
  gtk_im_context_set_client_window(self->im, self->Gdk());
  gtk_im_context_set_use_preedit(self->im, TRUE);
  g_signal_connect(self->im, "commit", G_CALLBACK(OnImCommit), self);
  g_signal_connect(self->im, "preedit-start", G_CALLBACK(OnImPreeditStart), self);
  g_signal_connect(self->im, "preedit-changed", G_CALLBACK(OnImPreeditChanged), self);
  g_signal_connect(self->im, "preedit-end", G_CALLBACK(OnImPreeditEnd), self);
}

void GtkNativeWindow::SetImeTarget(bool acceptsIme, Rect caret) {
  if (!im) return;
  const bool was = imeTarget;
  imeTarget = acceptsIme;
  // The focus moved, so an open composition belonged to the widget that lost it. Korean input methods
  // commit the pending syllable as soon as they are reset or lose the focus; that text would land in the
  // widget that has the focus now, so it is dropped with the composition.
  droppingComposition = true;
  if (composing || (was && !acceptsIme)) gtk_im_context_reset(im);
  if (was && !acceptsIme) gtk_im_context_focus_out(im);
  droppingComposition = false;
  composing = false;
  if (!acceptsIme) return;
  if (!was && active) gtk_im_context_focus_in(im);
  PlaceImeWindow(caret);
}

void GtkNativeWindow::CancelComposition() {
  if (!im) return;
  droppingComposition = true;
  gtk_im_context_reset(im);
  droppingComposition = false;
  composing = false;
}

void GtkNativeWindow::PlaceImeWindow(Rect caret) {
  if (!im || !imeTarget) return;
  const float scale = TextScale();
  GdkRectangle area{};
  area.x = static_cast<int>(std::lround(caret.x * scale));
  area.y = static_cast<int>(std::lround(caret.y * scale));
  area.width = static_cast<int>(std::lround(caret.width * scale)) + 1;
  area.height = static_cast<int>(std::lround(caret.height * scale));
  gtk_im_context_set_cursor_location(im, &area);
}

}  // namespace Quarlo::Widget::Detail
