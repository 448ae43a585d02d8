#pragma once
// Accessibility events: widgets raise them through their host; the window finds the element each belongs to
// and hands it to the platform bridge's sink. Nothing flows until a client has asked for a window's
// elements once, and the sink drops what no client listens to, so widgets may raise events freely.

#include "widget/access/access_info.h"
#include "widget/access/provider.h"

namespace Quarlo::Widget {
class Host;
class Widget;
class Window;
}  // namespace Quarlo::Widget

namespace Quarlo::Widget::Access {

// What the platform bridge implements to pass events on to clients.
class IEventSink {
 public:
  virtual ~IEventSink() = default;
  // Whether any client listens at all; events are not even resolved otherwise.
  virtual bool Listening() const = 0;
  virtual void Raise(const Provider& element, AutomationEvent kind) = 0;
};

// A client asked for a window's elements for the first time; from now on events are raised. Never cleared.
void MarkClientsSeen();
bool ClientsSeen();
// The bridge installs its sink when a client first appears; null removes it.
void SetEventSink(IEventSink* sink);

// The element an event of `widget` belongs to: the item's element; for focus and structure changes the
// nearest element at or above the widget (the focused item of it for focus), else the window's root element;
// for every other kind the widget's own element, or none when the widget is not an element.
OptionalProvider EventElement(Host& host, Widget& widget, AutomationEvent kind, ItemId item);
// Window::RaiseAutomationEvent: resolves the element and hands it to the sink, when a client has been seen
// and listens.
void RaiseEvent(Host& host, Widget* widget, AutomationEvent kind, ItemId item);
// A popup was shown or closed: menus and tooltips raise their opened and closed events on the popup's root
// element.
void RaisePopupEvent(Window& popup, bool opened);

}  // namespace Quarlo::Widget::Access
