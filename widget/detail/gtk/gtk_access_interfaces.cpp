// The ATK interfaces of the element objects: component (geometry, hit testing, focus), action, value,
// text and editable text (text boxes), selection, table and table cell, image. Each answers through the
// element's Provider, so a gone widget answers nothing.

#include <cmath>
#include <string>
#include <vector>

#include "widget/detail/gtk/gtk_access.h"
#include "widget/window.h"

namespace Quarlo::Widget::Detail {
namespace {

using Access::Direction;
using Access::Pattern;
using Access::Provider;
using Access::Status;

// These callbacks are installed only on element types, so ElementOf finds an element for every
// object they receive.
const Provider& Of(gpointer object) { return *ElementOf(ATK_OBJECT(object)); }

// --- Component ---

// The origin that coordinates of this kind are relative to, in screen pixels.
void OriginFor(const Provider& element, AtkCoordType coords, int& x, int& y) {
  x = y = 0;
  // Screen coordinates need no origin. Window coordinates use the window's client area on screen,
  // or 0 once the window is gone.
  if (coords == ATK_XY_SCREEN) return;
  if (coords == ATK_XY_WINDOW) {
    if (Window* window = element.LiveWindow()) {
      const Rect client = window->ClientScreenRect();
      x = static_cast<int>(client.x);
      y = static_cast<int>(client.y);
    }
    return;
  }
  // Any other kind of coordinates is taken relative to the ATK parent's screen extents. For
  // example, a parent at (100,50) and an element at screen (130,70) give (30,20).
  if (AtkObject* parent = atk_object_get_parent(ATK_OBJECT(AccessibleFor(element)))) {
    if (ATK_IS_COMPONENT(parent))
      atk_component_get_extents(ATK_COMPONENT(parent), &x, &y, nullptr, nullptr, ATK_XY_SCREEN);
  }
}

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  const Provider& element = Of(component);
  const auto r = element.BoundingRectangle();
  int ox = 0;
  int oy = 0;
  // The origin is looked up only when the rectangle was read. On failure every requested output is
  // -1.
  if (r.Ok()) OriginFor(element, coords, ox, oy);
  // Fractions are truncated toward zero by the conversion to gint.
  if (x) *x = r.Ok() ? static_cast<gint>(r.value.x) - ox : -1;
  if (y) *y = r.Ok() ? static_cast<gint>(r.value.y) - oy : -1;
  if (width) *width = r.Ok() ? static_cast<gint>(r.value.width) : -1;
  if (height) *height = r.Ok() ? static_cast<gint>(r.value.height) : -1;
}

// ATK asks for the child of this object under the point: the deepest element there, raised to that child.
AtkObject* ChildAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
  const Provider& element = Of(component);
  int ox = 0;
  int oy = 0;
  // The point is first turned into screen pixels, the space ElementFromPoint is queried in.
  OriginFor(element, coords, ox, oy);
  const auto hit = element.ElementFromPoint(Point{static_cast<float>(x + ox), static_cast<float>(y + oy)});
  if (!hit.Ok() || !hit.value) return nullptr;
  Provider at = *hit.value;
  // The walk climbs from the hit element until the next step up is this element. For a hit on
  // grandchild G under child C, the first step sees C's parent as this element and returns C. A
  // hit on this element itself, or outside its subtree, runs out of parents and gives null.
  for (;;) {
    const auto parent = at.Navigate(Direction::Parent);
    if (!parent.Ok() || !parent.value) return nullptr;
    if (*parent.value == element) return ATK_OBJECT(g_object_ref(AccessibleFor(at)));
    at = *parent.value;
  }
}

// The result is TRUE only when the widget reports that focus was set.
gboolean GrabFocus(AtkComponent* component) { return Of(component).SetFocus() == Status::Ok; }

// Every kind of placement is met by the least scroll that shows the element: the toolkit's lists and
// viewers have one way of bringing something into view.
gboolean ScrollTo(AtkComponent* component, AtkScrollType) {
  return Of(component).ScrollIntoView() == Status::Ok;
}

// --- Action: the element's patterns, in a fixed order ---

enum class ActionKind { Click, Toggle, Select, Expand, Collapse };

// An action's index depends on which patterns are present. With Toggle and an expanded
// ExpandCollapse, 0 is "toggle" and 1 is "collapse".
std::vector<ActionKind> ActionsOf(const Provider& element) {
  std::vector<ActionKind> actions;
  auto has = [&element](Pattern p) { return element.Supports(p).value; };
  if (has(Pattern::Invoke)) actions.push_back(ActionKind::Click);
  if (has(Pattern::Toggle)) actions.push_back(ActionKind::Toggle);
  if (has(Pattern::SelectionItem)) actions.push_back(ActionKind::Select);
  // ExpandCollapse contributes one action, named by the current state, so it flips between expand
  // and collapse.
  if (has(Pattern::ExpandCollapse)) {
    const auto props = element.Properties();
    const bool expanded = props.Ok() && props.value.expandState == ExpandState::Expanded;
    actions.push_back(expanded ? ActionKind::Collapse : ActionKind::Expand);
  }
  return actions;
}

const char* ActionName(ActionKind kind) {
  switch (kind) {
    case ActionKind::Click:
      return "click";
    case ActionKind::Toggle:
      return "toggle";
    case ActionKind::Select:
      return "select";
    case ActionKind::Expand:
      return "expand";
    case ActionKind::Collapse:
      return "collapse";
  }
  // This is reached only for a value outside the enumeration.
  return "";
}

Status Perform(const Provider& element, ActionKind kind) {
  switch (kind) {
    case ActionKind::Click:
      return element.Invoke();
    case ActionKind::Toggle:
      return element.Toggle();
    case ActionKind::Select:
      return element.Select(SelectAction::Select);
    case ActionKind::Expand:
      return element.SetExpanded(true);
    case ActionKind::Collapse:
      return element.SetExpanded(false);
  }
  return Status::NotSupported;
}

// The action runs now and its own answer is returned: FALSE for an index the element does not have, an
// element that is gone, disabled or hidden, or a widget that refused. The AT-SPI bridge (2.46) answers a
// client's DoAction with TRUE before it calls here, so a click that opens a modal dialog keeps no client
// waiting; what reaches AT-SPI clients is the effect, and ATK's own callers get the true answer.
gboolean DoAction(AtkAction* action, gint index) {
  const Provider& element = Of(action);
  // The list is rebuilt at call time, so an index means what GetActionName reported unless the
  // element's state changed in between.
  const std::vector<ActionKind> actions = ActionsOf(element);
  if (index < 0 || index >= static_cast<gint>(actions.size())) return FALSE;
  const auto props = element.Properties();
  if (!props.Ok() || !props.value.isShown) return FALSE;
  return Perform(element, actions[static_cast<size_t>(index)]) == Status::Ok;
}

// The count comes from the same list DoAction and GetActionName use.
gint ActionCount(AtkAction* action) { return static_cast<gint>(ActionsOf(Of(action)).size()); }

const gchar* GetActionName(AtkAction* action, gint index) {
  const std::vector<ActionKind> actions = ActionsOf(Of(action));
  return index >= 0 && index < static_cast<gint>(actions.size())
             ? ActionName(actions[static_cast<size_t>(index)])
             : nullptr;
}

// The access key and the accelerator, as ATK's "mnemonic;sequence;shortcut" key binding.
const gchar* GetKeyBinding(AtkAction* action, gint index) {
  // The string is shared across calls and objects, so the returned pointer is valid only until the
  // next call.
  static std::string binding;
  const auto props = Of(action).Properties();
  // Only action 0 has a binding. With access key "a" and accelerator "b" the result is "a;;b",
  // leaving the sequence part empty.
  if (index != 0 || !props.Ok()) return nullptr;
  binding = props.value.accessKey + ";;" + props.value.acceleratorKey;
  return binding.c_str();
}

// --- Value ---

void GetValueAndText(AtkValue* value, gdouble* current, gchar** text) {
  const auto r = Of(value).Range();
  if (current) *current = r.Ok() ? r.value.value : 0;
  // No text form of the value is given, so clients format the number themselves.
  if (text) *text = nullptr;
}

AtkRange* GetRange(AtkValue* value) {
  const auto r = Of(value).Range();
  // The range is a new object for the caller to free. It carries no description.
  return r.Ok() ? atk_range_new(r.value.minimum, r.value.maximum, nullptr) : nullptr;
}

gdouble GetIncrement(AtkValue* value) {
  const auto r = Of(value).Range();
  return r.Ok() ? r.value.smallChange : 0;
}

// ATK's set_value returns nothing, so the widget's answer is dropped.
void SetValue(AtkValue* value, gdouble v) { Of(value).SetRangeValue(v); }

void SetDouble(GValue* out, double v) {
  // g_value_init requires a GValue that has not been initialized yet.
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, v);
}

// These are the older ATK value calls, each filling a double from a fresh Range read.
void GetCurrentValue(AtkValue* value, GValue* out) { SetDouble(out, Of(value).Range().value.value); }
void GetMinimumValue(AtkValue* value, GValue* out) { SetDouble(out, Of(value).Range().value.minimum); }
void GetMaximumValue(AtkValue* value, GValue* out) { SetDouble(out, Of(value).Range().value.maximum); }
void GetMinimumIncrement(AtkValue* value, GValue* out) {
  SetDouble(out, Of(value).Range().value.smallChange);
}

gboolean SetCurrentValue(AtkValue* value, const GValue* v) {
  // Only a double GValue is accepted. An integer GValue returns FALSE without reaching the widget.
  if (!G_VALUE_HOLDS_DOUBLE(v)) return FALSE;
  return Of(value).SetRangeValue(g_value_get_double(v)) == Status::Ok;
}

// --- Text: the element's value text; a password field shows nothing ---

std::string TextOf(gpointer object) {
  // The value is read fresh on each call, not taken from the snapshot kept in the object. When the
  // read fails, the text is empty.
  const auto r = Of(object).Value();
  return r.Ok() ? r.value : std::string{};
}

// The count is in code points, not bytes: "né" is 3 bytes and 2 characters.
gint CharCount(const std::string& text) { return static_cast<gint>(g_utf8_strlen(text.c_str(), -1)); }

// Characters [start, end) of text; end -1 is the end.
std::string Slice(const std::string& text, gint start, gint end) {
  // For example, with "héllo", start 1 and end -1, end becomes 5 and the result is "éllo". A start
  // at or past the end gives an empty string.
  const gint count = CharCount(text);
  if (end < 0 || end > count) end = count;
  start = std::max(start, 0);
  if (start >= end) return {};
  const char* from = g_utf8_offset_to_pointer(text.c_str(), start);
  const char* to = g_utf8_offset_to_pointer(text.c_str(), end);
  return std::string(from, to);
}

gchar* GetText(AtkText* text, gint start, gint end) {
  // The copy belongs to the caller, as ATK expects.
  return g_strdup(Slice(TextOf(text), start, end).c_str());
}

gint GetCharacterCount(AtkText* text) { return CharCount(TextOf(text)); }

// The caret, selection and their moves: a text without a caret to report (a password field) has its caret at
// the start and nothing selected, and refuses moves.
gint GetCaretOffset(AtkText* text) {
  const auto caret = Of(text).Caret();
  // When no caret can be read, the caret is at 0.
  return caret.Ok() ? caret.value.caret : 0;
}

gboolean SetCaretOffset(AtkText* text, gint offset) {
  // An empty selection at the offset moves the caret there.
  return Of(text).SelectText(offset, offset) == Status::Ok;
}

// A single-line or multi-line field has at most one selection, number 0.
gint GetSelectionCount(AtkText* text) {
  const auto caret = Of(text).Caret();
  // The count is 1 only when the start and end differ.
  return caret.Ok() && caret.value.start != caret.value.end ? 1 : 0;
}

gchar* GetSelection(AtkText* text, gint index, gint* start, gint* end) {
  const auto caret = Of(text).Caret();
  // Without a selection, both ends report the caret and no text is returned.
  if (index != 0 || !caret.Ok() || caret.value.start == caret.value.end) {
    *start = *end = caret.Ok() ? caret.value.caret : 0;
    return nullptr;
  }
  *start = caret.value.start;
  *end = caret.value.end;
  // The offsets are characters, so the slice counts code points, as the caret does.
  return g_strdup(Slice(TextOf(text), *start, *end).c_str());
}

// Selects [start, end): the one selection there can be is replaced.
gboolean SetSelection(AtkText* text, gint index, gint start, gint end) {
  // Only selection 0 exists. Any other index fails before the widget is asked.
  return index == 0 && Of(text).SelectText(start, end) == Status::Ok;
}

gboolean AddTextSelection(AtkText* text, gint start, gint end) {
  // A second selection cannot be added, so this succeeds only when none is present.
  return GetSelectionCount(text) == 0 && SetSelection(text, 0, start, end);
}

// The selection goes; the caret stays where it was.
gboolean RemoveTextSelection(AtkText* text, gint index) {
  const auto caret = Of(text).Caret();
  if (index != 0 || !caret.Ok() || caret.value.start == caret.value.end) return FALSE;
  // Collapsing the selection onto the caret removes it without moving the caret.
  return Of(text).SelectText(caret.value.caret, caret.value.caret) == Status::Ok;
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset) {
  const std::string s = Slice(TextOf(text), offset, offset + 1);
  // An offset past the end, or before the start, gives 0.
  return s.empty() ? 0 : g_utf8_get_char(s.c_str());
}

// A single-line field: a character is one character, anything larger is the whole text.
gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
  const std::string s = TextOf(text);
  const gint count = CharCount(s);
  // For a character, an offset of 10 in a 4-character text clamps to start 4 and end 4, giving an
  // empty string.
  if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
    *start = std::clamp(offset, 0, count);
    *end = std::min(*start + 1, count);
  } else {
    *start = 0;
    *end = count;
  }
  return g_strdup(Slice(s, *start, *end).c_str());
}

gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  // The older boundary call maps a character to a character and every other boundary to the whole
  // text.
  return GetStringAtOffset(
      text, offset,
      boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR : ATK_TEXT_GRANULARITY_LINE, start, end);
}

// --- Editable text: every edit replaces the whole value, which the widget validates ---

void SetTextContents(AtkEditableText* text, const gchar* contents) {
  // Null contents clear the field.
  Of(text).SetValue(contents ? contents : "");
}

void InsertText(AtkEditableText* text, const gchar* inserted, gint length, gint* position) {
  if (!inserted || !position) return;
  const std::string now = TextOf(text);
  const std::string piece =
      length < 0 ? std::string(inserted) : std::string(inserted, static_cast<size_t>(length));
  // The whole new value is built and sent. For example, "ab" with "X" at position 1 becomes "aXb"
  // and the position becomes 2. The position moves only when the widget accepts the value.
  const std::string next = Slice(now, 0, *position) + piece + Slice(now, *position, -1);
  if (Of(text).SetValue(next) == Status::Ok) *position += CharCount(piece);
}

void DeleteText(AtkEditableText* text, gint start, gint end) {
  const std::string now = TextOf(text);
  // Characters [start, end) go: "abcd" with 1 and 3 becomes "ad". The widget's answer is not
  // reported.
  Of(text).SetValue(Slice(now, 0, start) + Slice(now, end, -1));
}

// --- Selection: indices are the container's children ---

std::vector<Provider> SelectedOf(gpointer object) {
  auto r = Of(object).Selection();
  // When the selection cannot be read, the list is empty.
  return r.Ok() ? r.value : std::vector<Provider>{};
}

gboolean AddSelection(AtkSelection* selection, gint index) {
  // The index counts the container's children, not the selected items.
  const std::vector<Provider> children = ChildrenOf(Of(selection));
  if (index < 0 || index >= static_cast<gint>(children.size())) return FALSE;
  const bool multiple = Of(selection).CanSelectMultiple().value;
  // In a multiple-selection container the child is added to the selection; otherwise it replaces
  // the selection.
  return children[static_cast<size_t>(index)].Select(multiple ? SelectAction::Add : SelectAction::Select) ==
         Status::Ok;
}

gboolean ClearSelection(AtkSelection* selection) {
  bool all = true;
  // Each selected item is tried even after a failure, because Select runs before `&& all`. The
  // result is TRUE only if all succeed, and TRUE when nothing was selected.
  for (const Provider& p : SelectedOf(selection)) all = p.Select(SelectAction::Remove) == Status::Ok && all;
  return all;
}

AtkObject* RefSelection(AtkSelection* selection, gint index) {
  const std::vector<Provider> selected = SelectedOf(selection);
  // Unlike AddSelection, the index here counts selected items.
  if (index < 0 || index >= static_cast<gint>(selected.size())) return nullptr;
  return ATK_OBJECT(g_object_ref(AccessibleFor(selected[static_cast<size_t>(index)])));
}

gint SelectionCount(AtkSelection* selection) { return static_cast<gint>(SelectedOf(selection).size()); }

gboolean IsChildSelected(AtkSelection* selection, gint index) {
  const std::vector<Provider> children = ChildrenOf(Of(selection));
  if (index < 0 || index >= static_cast<gint>(children.size())) return FALSE;
  const auto props = children[static_cast<size_t>(index)].Properties();
  // An element that states no selection counts as unselected.
  return props.Ok() && props.value.isSelected.value_or(false);
}

gboolean RemoveSelection(AtkSelection* selection, gint index) {
  const std::vector<Provider> selected = SelectedOf(selection);
  // As in RefSelection, the index counts selected items.
  if (index < 0 || index >= static_cast<gint>(selected.size())) return FALSE;
  return selected[static_cast<size_t>(index)].Select(SelectAction::Remove) == Status::Ok;
}

// --- Table and table cell ---

AtkObject* RefAt(AtkTable* table, gint row, gint column) {
  const auto cell = Of(table).GridItem(row, column);
  // The cell is a new reference, as ref_at expects.
  return cell.Ok() ? ATK_OBJECT(g_object_ref(AccessibleFor(cell.value))) : nullptr;
}

// The row and column counts come from a fresh GridState read on each call.
gint RowCount(AtkTable* table) { return Of(table).GridState().value.rowCount; }
gint ColumnCount(AtkTable* table) { return Of(table).GridState().value.columnCount; }

AtkObject* ColumnHeader(AtkTable* table, gint column) {
  const auto grid = Of(table).GridState();
  if (!grid.Ok() || column < 0 || column >= static_cast<gint>(grid.value.columnHeaders.size()))
    return nullptr;
  const ItemId id = grid.value.columnHeaders[static_cast<size_t>(column)];
  Widget* widget = Of(table).LiveWidget();
  // A zero id or a gone widget gives no header. No reference is added, because the cache keeps the
  // object.
  return id != 0 && widget ? AccessibleFor(Provider::For(*widget, id)) : nullptr;
}

gboolean CellPosition(AtkTableCell* cell, gint* row, gint* column) {
  const auto place = Of(cell).Place();
  // When the place cannot be read, the outputs are left untouched and FALSE is returned.
  if (!place.Ok()) return FALSE;
  *row = place.value.row;
  *column = place.value.column;
  return TRUE;
}

gboolean CellSpan(AtkTableCell* cell, gint* row, gint* column, gint* rowSpan, gint* columnSpan) {
  const auto place = Of(cell).Place();
  if (!place.Ok()) return FALSE;
  *row = place.value.row;
  *column = place.value.column;
  *rowSpan = place.value.rowSpan;
  *columnSpan = place.value.columnSpan;
  return TRUE;
}

// The spans come from a fresh Place read on each call.
gint CellRowSpan(AtkTableCell* cell) { return Of(cell).Place().value.rowSpan; }
gint CellColumnSpan(AtkTableCell* cell) { return Of(cell).Place().value.columnSpan; }

AtkObject* CellTable(AtkTableCell* cell) {
  const auto grid = Of(cell).ContainingGrid();
  // The table is a new reference. A missing grid gives null.
  return grid.Ok() && grid.value ? ATK_OBJECT(g_object_ref(AccessibleFor(*grid.value))) : nullptr;
}

// --- Image: the description says what the picture shows ---

const gchar* ImageDescription(AtkImage* image) { return atk_object_get_description(ATK_OBJECT(image)); }

void ImagePosition(AtkImage* image, gint* x, gint* y, AtkCoordType coords) {
  // The position reuses the component extents, so it follows the same origins and gives -1 on
  // failure.
  GetExtents(ATK_COMPONENT(image), x, y, nullptr, nullptr, coords);
}

void ImageSize(AtkImage* image, gint* width, gint* height) {
  // The size does not depend on the origin, so screen coordinates serve.
  GetExtents(ATK_COMPONENT(image), nullptr, nullptr, width, height, ATK_XY_SCREEN);
}

}  // namespace

// AddInterface calls this for every element type that ElementType registers.
void InitComponent(AtkComponentIface* iface) {
  iface->get_extents = GetExtents;
  iface->ref_accessible_at_point = ChildAtPoint;
  iface->grab_focus = GrabFocus;
  iface->scroll_to = ScrollTo;
}

// This is installed only when the element has an Invoke, Toggle, SelectionItem or ExpandCollapse
// pattern.
void InitAction(AtkActionIface* iface) {
  iface->do_action = DoAction;
  iface->get_n_actions = ActionCount;
  iface->get_name = GetActionName;
  iface->get_keybinding = GetKeyBinding;
}

void InitValue(AtkValueIface* iface) {
  iface->get_current_value = GetCurrentValue;
  iface->get_minimum_value = GetMinimumValue;
  iface->get_maximum_value = GetMaximumValue;
  iface->get_minimum_increment = GetMinimumIncrement;
  iface->set_current_value = SetCurrentValue;
  // Both the older and the newer ATK value calls are installed, so clients of either kind get an
  // answer.
  iface->get_value_and_text = GetValueAndText;
  iface->get_range = GetRange;
  iface->get_increment = GetIncrement;
  iface->set_value = SetValue;
}

// This is installed for Edit elements and for combo boxes that carry a Value pattern.
void InitText(AtkTextIface* iface) {
  iface->get_text = GetText;
  iface->get_character_count = GetCharacterCount;
  iface->get_caret_offset = GetCaretOffset;
  iface->get_character_at_offset = GetCharacterAtOffset;
  iface->get_string_at_offset = GetStringAtOffset;
  iface->get_text_at_offset = GetTextAtOffset;
  iface->set_caret_offset = SetCaretOffset;
  iface->get_n_selections = GetSelectionCount;
  iface->get_selection = GetSelection;
  iface->set_selection = SetSelection;
  iface->add_selection = AddTextSelection;
  iface->remove_selection = RemoveTextSelection;
}

// Every editing call goes through SetValue with the full new text.
void InitEditableText(AtkEditableTextIface* iface) {
  iface->set_text_contents = SetTextContents;
  iface->insert_text = InsertText;
  iface->delete_text = DeleteText;
}

// The add and is-child calls index the children, while the ref and remove calls index the selected
// items.
void InitSelection(AtkSelectionIface* iface) {
  iface->add_selection = AddSelection;
  iface->clear_selection = ClearSelection;
  iface->ref_selection = RefSelection;
  iface->get_selection_count = SelectionCount;
  iface->is_child_selected = IsChildSelected;
  iface->remove_selection = RemoveSelection;
}

// Cells are reached by row and column through the element's GridItem.
void InitTable(AtkTableIface* iface) {
  iface->ref_at = RefAt;
  iface->get_n_rows = RowCount;
  iface->get_n_columns = ColumnCount;
  iface->get_column_header = ColumnHeader;
}

// A cell whose place cannot be read answers FALSE for its position and span.
void InitTableCell(AtkTableCellIface* iface) {
  iface->get_position = CellPosition;
  iface->get_row_column_span = CellSpan;
  iface->get_row_span = CellRowSpan;
  iface->get_column_span = CellColumnSpan;
  iface->get_table = CellTable;
}

// The image's position and size come from the same extents as the component interface.
void InitImage(AtkImageIface* iface) {
  iface->get_image_description = ImageDescription;
  iface->get_image_position = ImagePosition;
  iface->get_image_size = ImageSize;
}

}  // namespace Quarlo::Widget::Detail
