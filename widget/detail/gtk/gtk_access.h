#pragma once
// The bridge from the toolkit's element model (widget/access/provider.h) to ATK, which GTK's AT-SPI bridge
// carries to screen readers. Each toolkit window is a GtkWindow subclass whose accessible lists the window's
// elements as its children; each element is an ATK object with the interfaces its patterns call for. None of
// it is built before an assistive technology walks into a window: GTK makes the window's accessible only on
// request, and the elements are made when that accessible's children are first asked for.

#include <atk/atk.h>
#include <gtk/gtk.h>

#include "widget/access/provider.h"

namespace Quarlo::Widget {
class Window;
}

namespace Quarlo::Widget::Detail {

// GTK starts its AT-SPI bridge inside gtk_init: two round trips to D-Bus on the way to the first frame.
// HoldAccessibilityBridge, called just before gtk_init, keeps it from starting there (unless the user has
// turned the bridge off, which stays so) and is undone by ReleaseAccessibilityBridgeHold right after, so
// that programs started later do not inherit the hold; StartHeldAccessibilityBridge, called when a
// window's first frame is drawn, starts it once the loop is idle. Screen readers find the program a moment
// after it appears, with every window that exists by then.
bool HoldAccessibilityBridge();
void ReleaseAccessibilityBridgeHold();
void StartHeldAccessibilityBridge();

// A new GtkWindow of the toolkit's own subclass, whose accessible is the window element of `owner`.
GtkWidget* NewAccessibleGtkWindow(GtkWindowType type, Window& owner);
// The window is going away: its elements become defunct and are forgotten.
void ForgetAccessibles(const Detail::HostLink* host);

// The ATK object of an element (the GtkWindow's own accessible for a window element), made on first request
// and kept while the element lives. Not a new reference.
AtkObject* AccessibleFor(const Access::Provider& element);
// The element an ATK object made by the bridge stands for; null for other objects.
const Access::Provider* ElementOf(AtkObject* object);

// The ATK interfaces an element object implements (types are made per combination).
enum AccessInterface : unsigned {
  kComponent = 1u << 0,
  kAction = 1u << 1,
  kValue = 1u << 2,
  kText = 1u << 3,
  kEditableText = 1u << 4,
  kSelection = 1u << 5,
  kTable = 1u << 6,
  kTableCell = 1u << 7,
  kImage = 1u << 8,
};
void InitComponent(AtkComponentIface* iface);
void InitAction(AtkActionIface* iface);
void InitValue(AtkValueIface* iface);
void InitText(AtkTextIface* iface);
void InitEditableText(AtkEditableTextIface* iface);
void InitSelection(AtkSelectionIface* iface);
void InitTable(AtkTableIface* iface);
void InitTableCell(AtkTableCellIface* iface);
void InitImage(AtkImageIface* iface);

// The element objects' children in ATK's order: element children, then virtual items.
std::vector<Access::Provider> ChildrenOf(const Access::Provider& element);

}  // namespace Quarlo::Widget::Detail
