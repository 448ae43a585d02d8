// Accessibility events: the process-wide gate (a client has been seen), the bridge's sink, and which element
// each event belongs to.

#include "widget/access/events.h"

#include <atomic>

#include "widget/host.h"
#include "widget/widget.h"
#include "widget/window.h"

namespace Quarlo::Widget::Access {
namespace {

// Set once and never cleared. Being atomic, it can be read and written from different threads
// without a data race.
std::atomic<bool> clientsSeen{false};
IEventSink* sink = nullptr;

// Events flow only when all three hold. Listening() is asked last, so it is only called once a
// sink is installed.
bool Flowing() { return clientsSeen.load() && sink && sink->Listening(); }

}  // namespace

void MarkClientsSeen() { clientsSeen.store(true); }
bool ClientsSeen() { return clientsSeen.load(); }
void SetEventSink(IEventSink* newSink) { sink = newSink; }

// A non-zero item always gets its item element, without checking whether the widget is an element.
OptionalProvider EventElement(Host& host, Widget& widget, AutomationEvent kind, ItemId item) {
  if (item != 0) return Provider::For(widget, item);
  if (kind != AutomationEvent::FocusChanged && kind != AutomationEvent::StructureChanged) {
    if (!widget.IsAccessibilityElement()) return std::nullopt;
    return Provider::For(widget);
  }
  // For focus and structure changes, the walk climbs past widgets that are not elements. For focus
  // it names the focused item of the first element it finds, or that element itself when its
  // focused item is 0.
  for (Widget* w = &widget; w; w = w->Parent()) {
    if (!w->IsAccessibilityElement()) continue;
    return Provider::For(*w, kind == AutomationEvent::FocusChanged ? w->FocusedItem() : 0);
  }
  // No element at or above the widget, so the event lands on the host's root element.
  return Provider::Root(host);
}

void RaiseEvent(Host& host, Widget* widget, AutomationEvent kind, ItemId item) {
  if (!widget || !Flowing()) return;
  // The element is resolved only while events flow, so widgets raising events cost little when no
  // client listens.
  if (OptionalProvider element = EventElement(host, *widget, kind, item)) sink->Raise(*element, kind);
}

void RaisePopupEvent(Window& popup, bool opened) {
  if (!popup.Handle() || !Flowing()) return;
  const Role role = WindowRole(popup);
  AutomationEvent kind;
  if (role == Role::Menu) {
    kind = opened ? AutomationEvent::MenuOpened : AutomationEvent::MenuClosed;
  } else if (role == Role::ToolTip) {
    kind = opened ? AutomationEvent::ToolTipOpened : AutomationEvent::ToolTipClosed;
  } else {
    // A popup of any other role (Pane) raises no event.
    return;
  }
  sink->Raise(Provider::Root(popup), kind);
}

}  // namespace Quarlo::Widget::Access
