#pragma once
// Records through which widgets answer accessibility queries. The accessibility bridge reads them;
// widgets fill them in their accessibility operations.

#include <cstdint>
#include <string>
#include <vector>

#include "widget/geometry.h"

namespace Quarlo::Widget {

// Names a virtual item inside a widget (for example a tile of a list); 0 is the widget itself.
using ItemId = uint64_t;

// Accessibility roles; the bridge maps them to the platform's control types. Pane marks a purely
// structural widget.
enum class Role : int32_t {
  Window = 1,
  Dialog = 2,
  Pane = 3,
  Group = 4,
  Text = 5,
  Image = 6,
  Button = 7,
  CheckBox = 8,
  RadioButton = 9,
  ToggleSwitch = 10,
  ProgressBar = 11,
  Separator = 12,
  Edit = 13,
  ComboBox = 14,
  List = 15,
  ListItem = 16,
  Tree = 17,
  TreeItem = 18,
  Menu = 19,
  MenuItem = 20,
  ToolBar = 21,
  StatusBar = 22,
  ScrollBar = 23,
  ToolTip = 24,
  Header = 25,
  HeaderItem = 26,
  Slider = 27,
  TabItem = 28,
  Spinner = 29,
  DataGrid = 30,
  // A transient message that assistive technology announces when it appears (the viewer's notices).
  Notification = 31,
};

// Events a widget raises towards accessibility clients.
enum class AutomationEvent : int32_t {
  FocusChanged = 0,
  NameChanged = 1,
  HelpTextChanged = 2,
  ValueChanged = 3,
  ToggleStateChanged = 4,
  ExpandCollapseChanged = 5,
  EnabledChanged = 6,
  RangeValueChanged = 7,
  ItemStatusChanged = 8,
  OffscreenChanged = 9,
  ElementSelected = 10,
  AddedToSelection = 11,
  RemovedFromSelection = 12,
  SelectionInvalidated = 13,
  StructureChanged = 14,
  ScrollChanged = 15,
  MenuOpened = 16,
  MenuClosed = 17,
  ToolTipOpened = 18,
  ToolTipClosed = 19,
  // A notification element appeared or took a new text: clients announce it, even one that has never looked
  // at that part of the window.
  NotificationShown = 20,
  // The caret of a text element moved or its selection changed (raised after ValueChanged for an edit).
  TextSelectionChanged = 21,
};

// What a widget or item reports of its toggle; the bridge maps it to the platform's toggle pattern.
enum class ToggleState : int32_t { NotToggle = 0, Off = 1, On = 2, Indeterminate = 3 };

// Whether a widget or item shows or hides children (a drop-down, a tree node); Leaf is a tree node
// without children.
enum class ExpandState : int32_t { NotExpandable = 0, Collapsed = 1, Expanded = 2, Leaf = 3 };

// The direction in which a widget lays out or scrolls its content, as accessibility clients see it.
enum class Orientation : int32_t { None = 0, Horizontal = 1, Vertical = 2 };

struct RangeInfo {
  bool supported = false;
  double minimum = 0;
  double maximum = 0;
  double value = 0;
  bool indeterminate = false;
  double smallChange = 0;
  double largeChange = 0;
  bool readOnly = false;
};

// Percentages run 0 to 100, -1 when the axis cannot scroll; view sizes are the visible share in percent.
struct ScrollInfo {
  bool supported = false;
  double horizontalPercent = -1;
  double verticalPercent = -1;
  double horizontalViewSize = 100;
  double verticalViewSize = 100;
};

struct GridInfo {
  bool supported = false;
  int32_t rowCount = 0;
  int32_t columnCount = 0;
  bool isTable = false;
  std::vector<ItemId> columnHeaders;  // index = column; 0 entries are skipped
};

struct ItemInfo {
  Quarlo::Widget::Role role = Role::ListItem;
  std::string name;
  std::string helpText;
  std::string value;
  bool hasValue = false;
  std::string itemStatus;
  std::string automationId;
  std::string acceleratorKey;
  ToggleState toggleState = ToggleState::NotToggle;
  ExpandState expandState = ExpandState::NotExpandable;
  bool selected = false;
  bool enabled = true;
  bool focusable = true;
  bool focused = false;
  bool invokable = false;
  Rect bounds;  // widget-local DIPs; an empty size means the item is not on screen
  int32_t row = -1;
  int32_t column = -1;
  int32_t rowSpan = 1;
  int32_t columnSpan = 1;
  int32_t level = 0;
  int32_t positionInSet = 0;
  int32_t sizeOfSet = 0;
};

enum class FindItemProperty : int32_t { Name = 0, AutomationId = 1, Any = 2 };

// One axis of a client's scroll request: a page or a line back or forward, or no move.
enum class ScrollAmount : int32_t {
  LargeDecrement = 0,
  SmallDecrement = 1,
  NoAmount = 2,
  LargeIncrement = 3,
  SmallIncrement = 4
};

// How far a scroll request moves along an axis whose page is `page` and whose line is `line`.
constexpr double ScrollDelta(ScrollAmount amount, double page, double line) {
  switch (amount) {
    case ScrollAmount::LargeDecrement:
      return -page;
    case ScrollAmount::SmallDecrement:
      return -line;
    case ScrollAmount::LargeIncrement:
      return page;
    case ScrollAmount::SmallIncrement:
      return line;
    case ScrollAmount::NoAmount:
      break;
  }
  return 0;
}

// What a client's selection request does: make the element the only selected one, add it, or remove it.
enum class SelectAction : int32_t { Select = 0, Add = 1, Remove = 2 };

}  // namespace Quarlo::Widget
