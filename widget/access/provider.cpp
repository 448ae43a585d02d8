// Provider: making elements, resolving their weak links, and the properties and patterns an element reports.

#include "widget/access/provider.h"

#include <algorithm>
#include <cwctype>

#include "widget/access/provider_target.h"
#include "widget/host.h"
#include "widget/toolkit_language.h"
#include "widget/widget.h"
#include "widget/window.h"

namespace Quarlo::Widget::Access {
namespace {

// Items of these three roles report selection. A toggle state they carry is not reported as a
// toggle.
bool IsSelectionItemRole(Role role) {
  return role == Role::ListItem || role == Role::TreeItem || role == Role::TabItem;
}

bool IsToggle(ToggleState state, Role role) {
  return state != ToggleState::NotToggle && !IsSelectionItemRole(role);
}

// NotExpandable and Leaf both count as not expandable, so a leaf tree node never offers expand or
// collapse.
bool IsExpandable(ExpandState state) {
  return state == ExpandState::Collapsed || state == ExpandState::Expanded;
}

// 0 means no access key and gives an empty string. Otherwise the key is upper-cased and encoded as
// UTF-8: 'k' gives "Alt+K", and 0xE9 upper-cases to 0xC9, which becomes the two bytes 0xC3 0x89.
std::string AccessKeyText(char16_t key) {
  if (key == 0) return {};
  const auto upper = static_cast<char32_t>(std::towupper(static_cast<wint_t>(key)));
  std::string text = "Alt+";
  // A UTF-16 unit below the surrogates, as UTF-8.
  if (upper < 0x80) {
    text += static_cast<char>(upper);
  } else if (upper < 0x800) {
    text += static_cast<char>(0xC0 | (upper >> 6));
    text += static_cast<char>(0x80 | (upper & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (upper >> 12));
    text += static_cast<char>(0x80 | ((upper >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (upper & 0x3F));
  }
  return text;
}

// Only toggle switches get a localized role name. Every other role leaves it empty, so the
// platform's own name applies.
std::string LocalizedRole(Role role) {
  return role == Role::ToggleSwitch ? ToolkitString(ToolkitText::ToggleSwitchRole) : std::string{};
}

}  // namespace

Provider::Provider(std::shared_ptr<Detail::HostLink> host, std::shared_ptr<Detail::WidgetLink> widget,
                   ItemId item, bool isWindowElement)
    : host_(std::move(host)), widget_(std::move(widget)), item_(item), isWindowElement_(isWindowElement) {}

// The window element has no widget link and no item, and it is always a fragment root.
Provider Provider::WindowElement(Host& host) {
  Provider p(host.Link(), nullptr, 0, true);
  p.isFragmentRoot_ = true;
  return p;
}

Provider Provider::Root(Host& host) {
  Widget* root = host.Root();
  if (root && root->IsAccessibilityElement()) return For(*root);
  return WindowElement(host);
}

// A widget without a host yields a null host link, so every later Resolve gives NotAvailable. Only
// item 0 of the host's root widget, when that widget is an element, is a fragment root, which
// matches what Root returns.
Provider Provider::For(Widget& widget, ItemId item) {
  Host* host = widget.GetHost();
  Provider p(host ? host->Link() : nullptr, widget.Link(), item, false);
  p.isFragmentRoot_ = item == 0 && host && host->Root() == &widget && widget.IsAccessibilityElement();
  return p;
}

// Host links are compared by pointer, and widgets by their stable id rather than by link object.
bool operator==(const Provider& a, const Provider& b) {
  return a.host_ == b.host_ && a.isWindowElement_ == b.isWindowElement_ && a.item_ == b.item_ &&
         a.WidgetId() == b.WidgetId();
}

uint32_t Provider::WidgetId() const { return widget_ ? widget_->id : 0; }

Widget* Provider::LiveWidget() const {
  Target t;
  return Resolve(t) == Status::Ok ? t.widget : nullptr;
}

Window* Provider::LiveWindow() const {
  Target t;
  return Resolve(t) == Status::Ok ? t.window : nullptr;
}

Status Provider::Check() const {
  Target t;
  return Resolve(t);
}

// The host link is checked first, and the window element needs nothing more. A widget that now
// belongs to another host fails. An item is queried afresh each time, and info is reset first so
// fields from an earlier query cannot survive into this answer.
Status Provider::Resolve(Target& t) const {
  if (!host_ || !host_->host || !host_->window || !host_->handle) return Status::NotAvailable;
  t.host = host_->host;
  t.window = static_cast<Window*>(host_->window);
  if (isWindowElement_) return Status::Ok;
  if (!widget_ || !widget_->widget || widget_->widget->GetHost() != t.host) return Status::NotAvailable;
  t.widget = widget_->widget;
  if (item_ == 0) return Status::Ok;
  t.info = ItemInfo{};
  if (!t.widget->ItemInformation(item_, t.info)) return Status::NotAvailable;
  t.isItem = true;
  return Status::Ok;
}

// A popup whose root is missing or is neither a menu nor a tooltip reports Pane. A non-popup is a
// Dialog only when it is a Dialog object.
Role WindowRole(const Window& window) {
  if (window.IsPopup()) {
    const Widget* root = window.Root();
    const Role role = root ? root->Role() : Role::Pane;
    return role == Role::Menu || role == Role::ToolTip ? role : Role::Pane;
  }
  return dynamic_cast<const Dialog*>(&window) ? Role::Dialog : Role::Window;
}

Role Target::ElementRole() const {
  if (!widget) return WindowRole(*window);
  return isItem ? info.role : widget->Role();
}

// On failure the status is returned with default properties.
Result<ElementProperties> Provider::Properties() const {
  Target t;
  Result<ElementProperties> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  ElementProperties& p = r.value;
  p.role = t.ElementRole();
  p.isDialog = p.role == Role::Dialog;
  p.isOffscreen = OffscreenOf(t);
  // The window element reports only its role, offscreen state, title and whether it is shown.
  if (!t.widget) {
    p.name = t.window->Options().title;
    p.isShown = t.window->IsShown();
    return r;
  }
  Widget& w = *t.widget;
  const bool enabled = w.IsEnabledInTree();
  const bool shown = w.IsVisibleInTree();
  p.localizedRole = LocalizedRole(p.role);
  p.isShown = shown;
  if (t.isItem) {
    const ItemInfo& info = t.info;
    p.name = info.name;
    p.description = info.helpText;
    p.acceleratorKey = info.acceleratorKey;
    p.automationId = info.automationId;
    p.itemStatus = info.itemStatus;
    // An item has focus either when it says so itself, or when its widget has focus and names it
    // as the focused item.
    p.hasKeyboardFocus = info.focused || (w.IsFocused() && w.FocusedItem() == item_);
    // Focusable needs the widget enabled in its tree, the item enabled and focusable, and the
    // widget shown.
    p.isKeyboardFocusable = enabled && info.enabled && info.focusable && shown;
    p.isEnabled = enabled && info.enabled;
    if (info.hasValue) {
      p.value = info.value;
      // An item's value is read-only whenever the item or its widget is disabled.
      p.valueIsReadOnly = !(enabled && info.enabled);
    }
    if (IsExpandable(info.expandState)) p.expandState = info.expandState;
    if (IsSelectionItemRole(info.role)) p.isSelected = info.selected;
    if (IsToggle(info.toggleState, info.role)) p.toggleState = info.toggleState;
    // Negative values are clamped to 0, which means not reported.
    p.positionInSet = std::max(info.positionInSet, 0);
    p.sizeOfSet = std::max(info.sizeOfSet, 0);
    p.level = std::max(info.level, 0);
    return r;
  }
  p.name = w.AccessibleName();
  p.description = w.HelpText();
  p.acceleratorKey = w.AcceleratorKey();
  p.accessKey = AccessKeyText(w.AccessKey());
  p.automationId = w.AutomationId();
  p.itemStatus = w.ItemStatus();
  p.hasKeyboardFocus = w.IsFocused() && w.FocusedItem() == 0;
  p.isKeyboardFocusable = w.IsFocusable() && enabled && shown;
  p.isEnabled = enabled;
  p.isPassword = w.IsPassword();
  p.orientation = w.Orientation();
  // A password field reports no value at all. The read-only flag comes from IsValueReadOnly, which
  // resolves the element again.
  if (w.SupportsValue() && !w.IsPassword()) {
    p.value = w.ValueText();
    p.valueIsReadOnly = IsValueReadOnly().value;
  }
  // Only the current value goes into the properties. The bounds and changes come through Range().
  if (const RangeInfo range = w.Range(); range.supported) p.rangeValue = range.value;
  if (const ScrollInfo scroll = w.Scroll(); scroll.supported) p.scroll = scroll;
  if (IsExpandable(w.ExpandState())) p.expandState = w.ExpandState();
  if (IsSelectionItemRole(p.role)) p.isSelected = w.IsSelected();
  if (IsToggle(w.ToggleState(), p.role)) p.toggleState = w.ToggleState();
  return r;
}

Result<bool> Provider::Supports(Pattern pattern) const {
  Target t;
  Result<bool> r;
  if ((r.status = Resolve(t)) == Status::Ok) r.value = SupportsResolved(t, pattern);
  return r;
}

// The window element supports no pattern.
bool Provider::SupportsResolved(const Target& t, Pattern pattern) const {
  if (!t.widget) return false;
  const Widget& w = *t.widget;
  if (t.isItem) {
    const ItemInfo& info = t.info;
    // A grid item needs a row of 0 or more inside a widget that supports a grid. A table item also
    // needs the grid to be a table.
    const bool gridItem = info.row >= 0 && w.Grid().supported;
    switch (pattern) {
      case Pattern::Invoke:
        return info.invokable;
      case Pattern::Value:
        return info.hasValue;
      case Pattern::ExpandCollapse:
        return IsExpandable(info.expandState);
      case Pattern::GridItem:
        return gridItem;
      case Pattern::SelectionItem:
        return IsSelectionItemRole(info.role);
      case Pattern::TableItem:
        return gridItem && w.Grid().isTable;
      case Pattern::Toggle:
        return IsToggle(info.toggleState, info.role);
      case Pattern::VirtualizedItem:
        return w.HasVirtualItems();
      default:
        return false;
    }
  }
  switch (pattern) {
    case Pattern::Invoke:
      return w.SupportsInvoke();
    case Pattern::Selection:
      return w.IsSelectionContainer();
    case Pattern::Value:
      return w.SupportsValue() && !w.IsPassword();
    case Pattern::RangeValue:
      return w.Range().supported;
    case Pattern::Scroll:
      return w.Scroll().supported;
    case Pattern::ExpandCollapse:
      return IsExpandable(w.ExpandState());
    case Pattern::Grid:
      return w.Grid().supported;
    case Pattern::SelectionItem:
      return IsSelectionItemRole(w.Role());
    // The grid is read once and used for both checks.
    case Pattern::Table: {
      const GridInfo grid = w.Grid();
      return grid.supported && grid.isTable;
    }
    case Pattern::Toggle:
      return IsToggle(w.ToggleState(), w.Role());
    case Pattern::ItemContainer:
      return w.HasVirtualItems();
    default:
      return false;
  }
}

}  // namespace Quarlo::Widget::Access
