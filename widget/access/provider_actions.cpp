// Provider: what clients do to elements (invoke, toggle, select, expand, focus into view), values and range
// values, scrolling, selections, grids and item search. Actions check that the element is enabled first;
// password fields never give or take their text through here.

#include <cmath>

#include "widget/access/provider.h"
#include "widget/access/provider_target.h"
#include "widget/host.h"
#include "widget/scroll_viewer.h"
#include "widget/widget.h"

namespace Quarlo::Widget::Access {
namespace {

// Selection uses this to decide which element children count as selected items: only list, tree
// and tab items do, so a selected child with any other role is left out.
bool IsSelectionItemRole(Role role) {
  return role == Role::ListItem || role == Role::TreeItem || role == Role::TabItem;
}

// Each action names its own refusal code; for example, a widget that returns false from Invoke
// gives InvalidOperation, and one that refuses SetValueText gives InvalidArgument.
Status FromResult(bool done, Status refused) { return done ? Status::Ok : refused; }

// An axis request is valid when it does not move, or when the axis scrolls.
bool AxisCanTake(ScrollAmount amount, double percent) {
  // A negative percent is how the scroll state marks an axis that does not scroll. For example, an
  // axis reporting -1 accepts NoAmount but refuses any other amount.
  return amount == ScrollAmount::NoAmount || percent >= 0;
}

// -1 leaves the axis alone; anything else must be a percentage on an axis that scrolls.
bool PercentValid(double value, double current) {
  // The value is compared exactly with -1. For example, 50 on an axis reporting -1 fails, 101
  // fails on any axis, and -0.5 fails even though it is negative.
  return value == -1 || (value >= 0 && value <= 100 && current >= 0);
}

}  // namespace

// The checks run in this order: a target without a widget (the window element) is NotSupported,
// then a disabled widget or ancestor gives NotEnabled. An item needs both its widget enabled in
// the tree and its own info.enabled.
Status Provider::CheckActionable(const Target& t) const {
  if (!t.widget) return Status::NotSupported;
  if (!t.widget->IsEnabledInTree() || (t.isItem && !t.info.enabled)) return Status::NotEnabled;
  return Status::Ok;
}

// Every request resolves the target again from the provider's weak links before it acts, so a
// widget that has gone away fails at Resolve with that call's status. Only then is the call handed
// to the item or the widget.
Status Provider::Invoke() const {
  Target t;
  if (Status s = Resolve(t); s != Status::Ok) return s;
  if (Status s = CheckActionable(t); s != Status::Ok) return s;
  return FromResult(t.isItem ? t.widget->InvokeItem(item_) : t.widget->Invoke(), Status::InvalidOperation);
}

Status Provider::Toggle() const {
  Target t;
  if (Status s = Resolve(t); s != Status::Ok) return s;
  if (Status s = CheckActionable(t); s != Status::Ok) return s;
  return FromResult(t.isItem ? t.widget->ToggleItem(item_) : t.widget->Toggle(), Status::InvalidOperation);
}

Status Provider::Select(SelectAction action) const {
  Target t;
  if (Status s = Resolve(t); s != Status::Ok) return s;
  if (Status s = CheckActionable(t); s != Status::Ok) return s;
  return FromResult(t.isItem ? t.widget->SelectItem(item_, action) : t.widget->Select(action),
                    Status::InvalidOperation);
}

Status Provider::SetExpanded(bool expanded) const {
  Target t;
  if (Status s = Resolve(t); s != Status::Ok) return s;
  if (Status s = CheckActionable(t); s != Status::Ok) return s;
  return FromResult(t.isItem ? t.widget->SetItemExpanded(item_, expanded) : t.widget->SetExpanded(expanded),
                    Status::InvalidOperation);
}

// Realizing applies only to items and skips the enabled check. A widget target, or an item its
// widget refuses to realize, gives NotSupported.
Status Provider::Realize() const {
  Target t;
  if (Status s = Resolve(t); s != Status::Ok) return s;
  return t.isItem && t.widget->RealizeItem(item_) ? Status::Ok : Status::NotSupported;
}

// Scrolling skips the enabled check, so disabled elements can still be brought into view. For a
// widget, the rectangle to show is the whole widget in its own coordinates.
Status Provider::ScrollIntoView() const {
  Target t;
  if (Status s = Resolve(t); s != Status::Ok) return s;
  if (!t.widget) return Status::NotSupported;
  Widget& w = *t.widget;
  Rect shown{0, 0, w.ActualSize().width, w.ActualSize().height};
  if (t.isItem) {
    // The item is realized first so that it has bounds; when realizing fails, nothing is scrolled.
    if (!w.RealizeItem(item_)) return Status::NotSupported;
    // The item's rectangle as its widget lays it out now that it is in that widget's view.
    ItemInfo info;
    // An item that reports no area falls back to its widget's whole rectangle.
    if (w.ItemInformation(item_, info) && info.bounds.width > 0 && info.bounds.height > 0)
      shown = info.bounds;
  }
  // Innermost first: an outer viewer then shows the part the inner one scrolled to.
  Widget* child = &w;
  Rect local = shown;
  // Every ancestor is visited, including those that are not elements, and each ScrollViewer along
  // the way reveals the rectangle.
  for (Widget* a = w.Parent(); a; a = a->Parent()) {
    if (auto* viewer = dynamic_cast<ScrollViewer*>(a)) {
      viewer->Reveal(*child, local);
      // The conversion runs after Reveal, so it uses the child's position after scrolling, and the
      // next viewer out reveals where the rectangle now lies. Width and height are carried over
      // unchanged.
      const Point origin = child->LocalToWindow({local.x, local.y});
      const Point inViewer = viewer->WindowToLocal(origin);
      child = viewer;
      local = Rect{inViewer.x, inViewer.y, local.width, local.height};
    }
  }
  // Ok is returned even when no ScrollViewer was found or nothing moved.
  return Status::Ok;
}

// Items report the value from their ItemInfo. The password check applies only to a widget target
// itself.
Result<std::string> Provider::Value() const {
  Target t;
  Result<std::string> r;
  // A failed Resolve returns its status with the default value.
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  if (!t.widget) {
    r.status = Status::NotSupported;
  } else if (t.isItem) {
    r.value = t.info.value;
  } else if (t.widget->IsPassword()) {
    r.status = Status::AccessDenied;
  } else {
    r.value = t.widget->ValueText();
  }
  return r;
}

Result<bool> Provider::IsValueReadOnly() const {
  Target t;
  Result<bool> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  // The value starts as true, so the window element (which has no widget) reads as read-only.
  r.value = true;
  if (!t.widget) return r;
  const Widget& w = *t.widget;
  if (t.isItem) {
    // An item is read-only exactly when its widget is disabled in the tree or the item itself is
    // disabled.
    r.value = !(w.IsEnabledInTree() && t.info.enabled);
  } else {
    const RangeInfo range = w.Range();
    r.value = w.IsReadOnly() || (range.supported && range.readOnly) || !w.IsEnabledInTree();
  }
  return r;
}

// The password check comes before the enabled check, so a disabled password field reports
// AccessDenied rather than NotEnabled. A read-only flag blocks only widget targets, with
// NotSupported.
Status Provider::SetValue(const std::string& text) const {
  Target t;
  if (Status s = Resolve(t); s != Status::Ok) return s;
  if (!t.widget) return Status::NotSupported;
  if (!t.isItem && t.widget->IsPassword()) return Status::AccessDenied;
  if (Status s = CheckActionable(t); s != Status::Ok) return s;
  if (!t.isItem && t.widget->IsReadOnly()) return Status::NotSupported;
  return FromResult(t.isItem ? t.widget->SetItemValue(item_, text) : t.widget->SetValueText(text),
                    Status::InvalidArgument);
}

// A range is offered only on a widget (not an item) whose Range reports supported; everything else
// gives NotSupported.
Result<RangeValues> Provider::Range() const {
  Target t;
  Result<RangeValues> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  if (!t.widget || t.isItem || !t.widget->Range().supported) {
    r.status = Status::NotSupported;
    return r;
  }
  const RangeInfo range = t.widget->Range();
  const double span = range.maximum - range.minimum;
  r.value.value = range.value;
  r.value.minimum = range.minimum;
  r.value.maximum = range.maximum;
  // Without steps of its own a range moves by a hundredth and a tenth of its span.
  r.value.smallChange = range.smallChange > 0 ? range.smallChange : span / 100;
  r.value.largeChange = range.largeChange > 0 ? range.largeChange : span / 10;
  // IsValueReadOnly resolves the target again; its status is not checked here.
  r.value.isReadOnly = IsValueReadOnly().value;
  return r;
}

Status Provider::SetRangeValue(double value) const {
  Target t;
  if (Status s = Resolve(t); s != Status::Ok) return s;
  if (t.isItem) return Status::NotSupported;
  // CheckActionable returns NotSupported for a target without a widget, so the dereference on the
  // next line only runs with a widget present.
  if (Status s = CheckActionable(t); s != Status::Ok) return s;
  const RangeInfo range = t.widget->Range();
  if (!range.supported || range.readOnly || t.widget->IsReadOnly()) return Status::NotSupported;
  // NaN and infinities are refused, and both bounds are inclusive. For example, on 0 to 10, the
  // value 10 is accepted but 10.5 gives InvalidArgument.
  if (!std::isfinite(value) || value < range.minimum || value > range.maximum) return Status::InvalidArgument;
  return FromResult(t.widget->SetRangeValue(value), Status::InvalidArgument);
}

Result<ScrollInfo> Provider::ScrollState() const {
  Target t;
  Result<ScrollInfo> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  if (!t.widget || t.isItem || !t.widget->Scroll().supported) {
    r.status = Status::NotSupported;
    return r;
  }
  r.value = t.widget->Scroll();
  return r;
}

// ScrollState performs the resolve and the support check, and LiveWidget is used only after it
// succeeded, which requires a non-item widget.
Status Provider::Scroll(ScrollAmount horizontal, ScrollAmount vertical) const {
  const Result<ScrollInfo> state = ScrollState();
  if (!state.Ok()) return state.status;
  if (!AxisCanTake(horizontal, state.value.horizontalPercent) ||
      !AxisCanTake(vertical, state.value.verticalPercent)) {
    return Status::InvalidOperation;
  }
  return FromResult(LiveWidget()->ScrollBy(horizontal, vertical), Status::InvalidOperation);
}

// A bad percentage gives InvalidArgument, while a widget refusing a valid one gives
// InvalidOperation.
Status Provider::SetScrollPercent(double horizontal, double vertical) const {
  const Result<ScrollInfo> state = ScrollState();
  if (!state.Ok()) return state.status;
  if (!PercentValid(horizontal, state.value.horizontalPercent) ||
      !PercentValid(vertical, state.value.verticalPercent)) {
    return Status::InvalidArgument;
  }
  return FromResult(LiveWidget()->SetScrollPercent(horizontal, vertical), Status::InvalidOperation);
}

// An item, the window element or a widget that is not a selection container returns Ok with an
// empty list rather than NotSupported.
Result<std::vector<Provider>> Provider::Selection() const {
  Target t;
  Result<std::vector<Provider>> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  if (!t.widget || t.isItem || !t.widget->IsSelectionContainer()) return r;
  Widget& w = *t.widget;
  // Selected element children come first, then the widget's selected virtual items. Only the
  // flattened direct element children are looked at.
  for (Widget* child : AccessibleChildren(w)) {
    if (IsSelectionItemRole(child->Role()) && child->IsSelected()) r.value.push_back(Provider::For(*child));
  }
  for (ItemId id : w.Selection()) r.value.push_back(Provider::For(w, id));
  return r;
}

// For an item, the answer is its own widget, but only if that widget is a selection container. For
// a widget, it is the nearest ancestor that is both an element and a container; when none exists,
// the result is Ok with no value.
Result<OptionalProvider> Provider::SelectionContainer() const {
  Target t;
  Result<OptionalProvider> r;
  if ((r.status = Resolve(t)) != Status::Ok || !t.widget) return r;
  if (t.isItem) {
    if (t.widget->IsSelectionContainer()) r.value = Provider::For(*t.widget);
    return r;
  }
  for (Widget* w = t.widget->Parent(); w; w = w->Parent()) {
    if (w->IsAccessibilityElement() && w->IsSelectionContainer()) {
      r.value = Provider::For(*w);
      break;
    }
  }
  return r;
}

Result<bool> Provider::CanSelectMultiple() const {
  Target t;
  Result<bool> r;
  // An item or the window element answers false with status Ok.
  if ((r.status = Resolve(t)) == Status::Ok) r.value = t.widget && !t.isItem && t.widget->CanSelectMultiple();
  return r;
}

Result<bool> Provider::IsSelectionRequired() const {
  Target t;
  Result<bool> r;
  if ((r.status = Resolve(t)) == Status::Ok)
    r.value = t.widget && !t.isItem && t.widget->IsSelectionRequired();
  return r;
}

Result<GridInfo> Provider::GridState() const {
  Target t;
  Result<GridInfo> r;
  // A Resolve failure returns early, so its status is not overwritten with NotSupported.
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  if (t.widget && !t.isItem) r.value = t.widget->Grid();
  if (!r.value.supported) r.status = Status::NotSupported;
  return r;
}

Result<Provider> Provider::GridItem(int32_t row, int32_t column) const {
  // Failures carry this provider as the value beside the error status.
  Result<Provider> r{Status::Ok, *this};
  const Result<GridInfo> grid = GridState();
  if (!grid.Ok()) {
    r.status = grid.status;
    return r;
  }
  Widget* w = LiveWidget();
  // The bounds are checked before the widget is asked. For example, in a 3 by 4 grid, row 3 gives
  // InvalidArgument without calling GridItemAt. A 0 returned by the widget is refused the same
  // way.
  const ItemId item = row >= 0 && column >= 0 && row < grid.value.rowCount && column < grid.value.columnCount
                          ? w->GridItemAt(row, column)
                          : 0;
  if (item == 0) {
    r.status = Status::InvalidArgument;
    return r;
  }
  r.value = Provider::For(*w, item);
  return r;
}

Result<GridPlace> Provider::Place() const {
  Target t;
  Result<GridPlace> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  // A negative row marks an item outside any grid. isItem is tested first, so t.widget is only
  // used for items.
  if (!t.isItem || t.info.row < 0 || !t.widget->Grid().supported) {
    r.status = Status::NotSupported;
    return r;
  }
  // Spans below 2 are reported as 1; for example, a rowSpan of 0 or -1 becomes 1.
  r.value = GridPlace{t.info.row, t.info.column, t.info.rowSpan < 2 ? 1 : t.info.rowSpan,
                      t.info.columnSpan < 2 ? 1 : t.info.columnSpan};
  return r;
}

Result<OptionalProvider> Provider::ContainingGrid() const {
  Target t;
  Result<OptionalProvider> r;
  // Any item reports its widget as its grid, without checking grid support; a widget or the window
  // element gets no value.
  if ((r.status = Resolve(t)) == Status::Ok && t.isItem) r.value = Provider::For(*t.widget);
  return r;
}

Result<std::vector<Provider>> Provider::ColumnHeaders() const {
  Result<std::vector<Provider>> r;
  const Result<GridInfo> grid = GridState();
  if (!grid.Ok()) {
    r.status = grid.status;
    return r;
  }
  Widget* w = LiveWidget();
  for (ItemId id : grid.value.columnHeaders) {
    // Zero ids are skipped, so a column without a header item gives fewer entries than
    // columnCount.
    if (id != 0) r.value.push_back(Provider::For(*w, id));
  }
  return r;
}

Result<OptionalProvider> Provider::FindItem(const Provider* after, FindItemProperty property,
                                            const std::string& value) const {
  Target t;
  Result<OptionalProvider> r;
  if ((r.status = Resolve(t)) != Status::Ok) return r;
  if (!t.widget || t.isItem) {
    r.status = Status::NotSupported;
    return r;
  }
  // A start element of another widget counts as no start: the search begins at the first item.
  const ItemId start = after && after->widget_ == widget_ ? after->item_ : 0;
  // A 0 from the widget means no match, which gives Ok with no value.
  if (const ItemId found = t.widget->FindItem(start, property, value); found != 0) {
    r.value = Provider::For(*t.widget, found);
  }
  return r;
}

}  // namespace Quarlo::Widget::Access
