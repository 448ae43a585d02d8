// The toolkit's accessibility events turned into ATK signals: focus, names, values and text, the caret and
// selection of text, toggles, expansion, selection, structure, menus and tooltips, and notifications
// announced. Events are raised only once a client has walked into a window, and only on elements that
// already have an object, except the few that a screen reader must hear.

#include <string>

#include "widget/access/events.h"
#include "widget/access/text_change.h"
#include "widget/detail/gtk/gtk_access.h"
#include "widget/detail/gtk/gtk_access_parts.h"
#include "widget/utf_text.h"

namespace Quarlo::Widget::Detail {
namespace {

using Access::Provider;

// The value changed: clients hear the stretch that went and the one that came, where it happened.
void NotifyText(ElementObject* self) {
  const auto value = self->element->Value();
  const std::string now = value.Ok() ? value.value : std::string{};
  if (now == *self->text) return;
  const Access::TextChange change = Access::ChangeBetween(*self->text, now);
  *self->text = now;
  if (!change.removed.empty()) {
    g_signal_emit_by_name(self, "text-remove", change.position,
                          static_cast<gint>(CodePointCount(change.removed)), change.removed.c_str());
  }
  if (!change.inserted.empty()) {
    g_signal_emit_by_name(self, "text-insert", change.position,
                          static_cast<gint>(CodePointCount(change.inserted)), change.inserted.c_str());
  }
}

// The caret or the selection may have moved: clients hear the caret's new place, and that the selection
// changed when there was one before or is one now.
void NotifyCaret(ElementObject* self) {
  const auto read = self->element->Caret();
  if (!read.Ok()) return;
  const Access::TextCaret now = read.value;
  const Access::TextCaret before = self->caret;
  if (now == before) return;
  self->caret = now;
  if (now.caret != before.caret) g_signal_emit_by_name(self, "text-caret-moved", now.caret);
  const bool hadSelection = before.start != before.end;
  const bool hasSelection = now.start != now.end;
  if ((hadSelection || hasSelection) && (now.start != before.start || now.end != before.end)) {
    g_signal_emit_by_name(self, "text-selection-changed");
  }
}

// A notification appeared: it is added to its parent's children (with the object, so that a client need not
// look for it), it is showing, and its text is announced where ATK carries announcements (2.46 and later).
void Announce(AtkObject* object) {
  if (AtkObject* parent = atk_object_get_parent(object)) {
    g_signal_emit_by_name(parent, "children-changed::add", atk_object_get_index_in_parent(object), object);
  }
  atk_object_notify_state_change(object, ATK_STATE_SHOWING, TRUE);
  static const bool canAnnounce = g_signal_lookup("announcement", ATK_TYPE_OBJECT) != 0;
  if (canAnnounce) g_signal_emit_by_name(object, "announcement", atk_object_get_name(object));
}

class AtkEventSink : public Access::IEventSink {
 public:
  bool Listening() const override { return true; }
  void Raise(const Provider& element, AutomationEvent kind) override;

 private:
  GWeakRef focused_{};
};

void AtkEventSink::Raise(const Provider& element, AutomationEvent kind) {
  // Only what a screen reader must hear makes an object a client has not seen yet: where the focus went, a
  // menu or tooltip that appeared, a notification.
  const bool announced = kind == AutomationEvent::FocusChanged || kind == AutomationEvent::MenuOpened ||
                         kind == AutomationEvent::ToolTipOpened || kind == AutomationEvent::NotificationShown;
  AtkObject* object = nullptr;
  if (announced || element.IsWindowElement()) {
    object = AccessibleFor(element);
  } else {
    object = CachedAccessible(element);
  }
  if (kind == AutomationEvent::StructureChanged) PruneCache();
  if (!object) return;
  switch (kind) {
    case AutomationEvent::FocusChanged: {
      if (auto* previous = static_cast<AtkObject*>(g_weak_ref_get(&focused_))) {
        if (previous != object) atk_object_notify_state_change(previous, ATK_STATE_FOCUSED, FALSE);
        g_object_unref(previous);
      }
      g_weak_ref_set(&focused_, object);
      atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
      break;
    }
    case AutomationEvent::NameChanged:
      g_object_notify(G_OBJECT(object), "accessible-name");
      break;
    case AutomationEvent::HelpTextChanged:
      g_object_notify(G_OBJECT(object), "accessible-description");
      break;
    case AutomationEvent::ValueChanged:
    case AutomationEvent::RangeValueChanged:
      if (ElementObject* self = AsElement(object); self && ATK_IS_TEXT(object)) NotifyText(self);
      g_object_notify(G_OBJECT(object), "accessible-value");
      break;
    case AutomationEvent::ToggleStateChanged: {
      const auto props = element.Properties();
      const bool on = props.Ok() && props.value.toggleState == ToggleState::On;
      atk_object_notify_state_change(object, ATK_STATE_CHECKED, on);
      break;
    }
    case AutomationEvent::ExpandCollapseChanged: {
      const auto props = element.Properties();
      atk_object_notify_state_change(object, ATK_STATE_EXPANDED,
                                     props.Ok() && props.value.expandState == ExpandState::Expanded);
      break;
    }
    case AutomationEvent::EnabledChanged: {
      const auto props = element.Properties();
      const bool enabled = props.Ok() && props.value.isEnabled;
      atk_object_notify_state_change(object, ATK_STATE_ENABLED, enabled);
      atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, enabled);
      break;
    }
    case AutomationEvent::OffscreenChanged: {
      const auto props = element.Properties();
      atk_object_notify_state_change(object, ATK_STATE_SHOWING, props.Ok() && !props.value.isOffscreen);
      break;
    }
    case AutomationEvent::ElementSelected:
    case AutomationEvent::AddedToSelection:
    case AutomationEvent::RemovedFromSelection: {
      atk_object_notify_state_change(object, ATK_STATE_SELECTED,
                                     kind != AutomationEvent::RemovedFromSelection);
      if (AtkObject* parent = atk_object_get_parent(object); parent && ATK_IS_SELECTION(parent)) {
        g_signal_emit_by_name(parent, "selection-changed");
      }
      break;
    }
    case AutomationEvent::SelectionInvalidated:
      if (ATK_IS_SELECTION(object)) g_signal_emit_by_name(object, "selection-changed");
      break;
    case AutomationEvent::StructureChanged:
      // Which children came or went is not known: the change is reported without detail or child, which the
      // AT-SPI bridge passes on as it is (an "add" without a child makes it fetch child -1, which fails).
      g_signal_emit_by_name(object, "children-changed", -1, nullptr);
      break;
    case AutomationEvent::MenuOpened:
    case AutomationEvent::ToolTipOpened:
    case AutomationEvent::MenuClosed:
    case AutomationEvent::ToolTipClosed: {
      const bool opened = kind == AutomationEvent::MenuOpened || kind == AutomationEvent::ToolTipOpened;
      atk_object_notify_state_change(object, ATK_STATE_SHOWING, opened);
      atk_object_notify_state_change(object, ATK_STATE_VISIBLE, opened);
      break;
    }
    case AutomationEvent::ScrollChanged:
    case AutomationEvent::ItemStatusChanged:
      g_object_notify(G_OBJECT(object), "accessible-value");
      break;
    case AutomationEvent::NotificationShown:
      Announce(object);
      break;
    case AutomationEvent::TextSelectionChanged:
      if (ElementObject* self = AsElement(object); self && ATK_IS_TEXT(object)) NotifyCaret(self);
      break;
  }
}

}  // namespace

// A client has walked into a window: from now on events are raised.
void ClientArrived() {
  static AtkEventSink sink;
  if (Access::ClientsSeen()) return;
  Access::MarkClientsSeen();
  Access::SetEventSink(&sink);
}

}  // namespace Quarlo::Widget::Detail
