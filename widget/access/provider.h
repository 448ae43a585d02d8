#pragma once
// The element model that assistive technology sees: the window element, widget elements and item elements,
// with navigation, hit testing, focus, geometry, properties, patterns and actions. It is portable; one
// bridge per platform turns it into that platform's accessibility objects.
//
// A Provider names one element and holds only weak links to its window and widget. Every operation first
// resolves them afresh: once the window or the widget is gone (or the widget moved to another window) the
// answer is Status::NotAvailable and nothing freed is touched. Providers are cheap values; two providers
// of the same element are equal.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "widget/access/access_info.h"
#include "widget/geometry.h"
#include "widget/links.h"

namespace Quarlo::Widget {
class Host;
class Widget;
class Window;
}  // namespace Quarlo::Widget

namespace Quarlo::Widget::Access {

// Why a request failed; the bridge maps each to its platform's error.
enum class Status : int32_t {
  Ok = 0,
  NotAvailable = 1,      // the element's window or widget is gone, or the item no longer exists
  NotEnabled = 2,        // an action on a disabled element
  NotSupported = 3,      // the element cannot do this (focus refused, read-only value, unknown search)
  InvalidOperation = 4,  // the widget refused the action, or an axis cannot scroll
  InvalidArgument = 5,   // a value out of range or rejected, a cell outside the grid
  AccessDenied = 6,      // the text of a password field
};

template <typename T>
struct Result {
  Status status = Status::Ok;
  T value{};
  bool Ok() const { return status == Status::Ok; }
};

enum class Direction : int32_t {
  Parent = 0,
  NextSibling = 1,
  PreviousSibling = 2,
  FirstChild = 3,
  LastChild = 4
};

// What an element can do; the bridge offers the matching platform interfaces.
enum class Pattern : int32_t {
  Invoke = 0,
  Selection,
  Value,
  RangeValue,
  Scroll,
  ExpandCollapse,
  Grid,
  GridItem,
  SelectionItem,
  Table,
  TableItem,
  Toggle,
  ItemContainer,
  VirtualizedItem,
};

// Everything a client reads of one element at once. Optional fields are absent where the element has no
// such property (a password box has no value, a non-toggle no toggle state).
struct ElementProperties {
  Quarlo::Widget::Role role = Role::Pane;
  std::string localizedRole;  // only where the platform's role name would mislead (toggle switches)
  std::string name;
  std::string description;  // the help text
  std::string acceleratorKey;
  std::string accessKey;  // "Alt+K"
  std::string automationId;
  std::string itemStatus;
  bool hasKeyboardFocus = false;
  bool isKeyboardFocusable = false;
  bool isEnabled = true;
  bool isShown = true;  // visible in its tree (a window element: the window is shown)
  bool isOffscreen = false;
  bool isPassword = false;
  bool isDialog = false;
  Quarlo::Widget::Orientation orientation = Orientation::None;
  std::optional<std::string> value;
  std::optional<bool> valueIsReadOnly;
  std::optional<double> rangeValue;
  std::optional<ScrollInfo> scroll;
  std::optional<Quarlo::Widget::ExpandState> expandState;  // Collapsed or Expanded only
  std::optional<bool> isSelected;                          // selection items
  std::optional<Quarlo::Widget::ToggleState> toggleState;  // toggles that are not selection items
  int32_t positionInSet = 0;                               // 1-based; 0 when not reported
  int32_t sizeOfSet = 0;
  int32_t level = 0;
};

// The range value pattern's answers, with the default small and large changes filled in.
struct RangeValues {
  double value = 0;
  double minimum = 0;
  double maximum = 0;
  double smallChange = 0;
  double largeChange = 0;
  bool isReadOnly = false;
};

// Where the caret and the selection of a text element lie, counted in characters (code points) of its value
// text: [start, end) is selected, empty when start equals end; the caret is at one of its ends.
struct TextCaret {
  int32_t caret = 0;
  int32_t start = 0;
  int32_t end = 0;
  friend bool operator==(const TextCaret&, const TextCaret&) = default;
};

// Where a grid item lies.
struct GridPlace {
  int32_t row = 0;
  int32_t column = 0;
  int32_t rowSpan = 1;
  int32_t columnSpan = 1;
};

class Provider;
struct Target;
using OptionalProvider = std::optional<Provider>;

class Provider {
 public:
  // The element a client starts from: the root widget when it is an element, else the window element.
  static Provider Root(Host& host);
  // The element of a widget (item 0) or of one of its virtual items.
  static Provider For(Widget& widget, ItemId item = 0);

  friend bool operator==(const Provider& a, const Provider& b);

  bool IsWindowElement() const { return isWindowElement_; }
  bool IsFragmentRoot() const { return isFragmentRoot_; }
  bool IsItem() const { return item_ != 0; }
  ItemId Item() const { return item_; }
  // The widget's stable identity (0 for the window element).
  uint32_t WidgetId() const;
  // Which window the element belongs to; compared, never followed without resolving.
  const Detail::HostLink* HostKey() const { return host_.get(); }
  // The live widget behind the element, or null: for the bridge's own bookkeeping.
  Widget* LiveWidget() const;
  // The live window behind the element, or null.
  Window* LiveWindow() const;

  // Ok while the element exists.
  Status Check() const;

  // --- Tree ---

  // An absent element (Ok with no value) where the direction leads nowhere.
  Result<OptionalProvider> Navigate(Direction direction) const;
  // The deepest element under a screen point in this element's window.
  Result<OptionalProvider> ElementFromPoint(Point screen) const;
  // The element that has the keyboard focus in this element's window.
  Result<OptionalProvider> FocusedElement() const;
  Status SetFocus() const;
  // Screen pixels; (0, 0, 0, 0) for an item without bounds.
  Result<Rect> BoundingRectangle() const;
  Result<ElementProperties> Properties() const;
  Result<bool> Supports(Pattern pattern) const;

  // --- Actions (each refused on a disabled element) ---

  Status Invoke() const;
  Status Toggle() const;
  Status Select(SelectAction action) const;
  Status SetExpanded(bool expanded) const;
  // Scrolls an item into view.
  Status Realize() const;
  // Brings the element into view: an item into its widget's view, then the widget into the view of every
  // scroll viewer around it. Not refused on a disabled element: looking is not acting.
  Status ScrollIntoView() const;

  // --- Value and range value ---

  Result<std::string> Value() const;
  Result<bool> IsValueReadOnly() const;
  Status SetValue(const std::string& text) const;
  Result<RangeValues> Range() const;
  Status SetRangeValue(double value) const;

  // --- Caret and selection of a text element, in characters; a password field gives and takes neither ---

  Result<TextCaret> Caret() const;
  // Selects [start, end) with the caret at end (equal values only move the caret); values past the text
  // mean its end, negative ones are refused.
  Status SelectText(int32_t start, int32_t end) const;

  // --- Scrolling ---

  Result<ScrollInfo> ScrollState() const;
  Status Scroll(ScrollAmount horizontal, ScrollAmount vertical) const;
  // -1 leaves an axis alone; other values must lie in [0, 100] on an axis that scrolls.
  Status SetScrollPercent(double horizontal, double vertical) const;

  // --- Selection ---

  // The selected elements of a selection container: its selected element children, then its items.
  Result<std::vector<Provider>> Selection() const;
  Result<OptionalProvider> SelectionContainer() const;
  Result<bool> CanSelectMultiple() const;
  Result<bool> IsSelectionRequired() const;

  // --- Grid and table ---

  Result<GridInfo> GridState() const;
  Result<Provider> GridItem(int32_t row, int32_t column) const;
  Result<GridPlace> Place() const;
  Result<OptionalProvider> ContainingGrid() const;
  Result<std::vector<Provider>> ColumnHeaders() const;

  // --- Relations: a label with a target labels that element, which is labelled by it ---

  // The element this label names; none when it is not a label with a live, shown target.
  Result<OptionalProvider> LabelTarget() const;
  // The shown labels in this element's window whose target is this element.
  Result<std::vector<Provider>> Labels() const;

  // --- Item search: the next item after `after` (from the start when it is another widget's element) ---

  Result<OptionalProvider> FindItem(const Provider* after, FindItemProperty property,
                                    const std::string& value) const;

 private:
  Provider(std::shared_ptr<Detail::HostLink> host, std::shared_ptr<Detail::WidgetLink> widget, ItemId item,
           bool isWindowElement);
  static Provider WindowElement(Host& host);

  Status Resolve(Target& target) const;
  Result<OptionalProvider> NavigateWindow(const Target& t, Direction direction) const;
  Result<OptionalProvider> NavigateWidget(const Target& t, Direction direction) const;
  Result<OptionalProvider> NavigateItem(const Target& t, Direction direction) const;
  bool OffscreenOf(const Target& t) const;
  bool SupportsResolved(const Target& t, Pattern pattern) const;
  Status CheckActionable(const Target& t) const;

  std::shared_ptr<Detail::HostLink> host_;
  std::shared_ptr<Detail::WidgetLink> widget_;
  ItemId item_ = 0;
  bool isWindowElement_ = false;
  bool isFragmentRoot_ = false;
};

// The element children of w: its children in order, hidden ones skipped with their subtrees, and each child
// that is not an element replaced by its own element children.
std::vector<Widget*> AccessibleChildren(const Widget& w);
// The nearest proper ancestor that is an element, or null.
Widget* AccessibleParent(const Widget& w);
// The role a window element reports: a dialog's Dialog, a menu or tooltip popup's role, else Window (Pane for
// other popups).
Quarlo::Widget::Role WindowRole(const Window& window);

}  // namespace Quarlo::Widget::Access
