// TileView: the pointer rules (click, Ctrl, Shift, press on a multiple selection, drag, context press)
// and the keyboard table.

#include <cmath>

#include "widget/events.h"
#include "widget/input/virtual_keys.h"
#include "widget/list/tile_view.h"

namespace Quarlo::Widget::List {

namespace {

// Shift+F10 opens the keyboard context menu, as the Applications key does.
constexpr uint32_t kF10 = Vk::F1 + 9;
// Where a keyboard context menu opens: this far right of the focus tile's left edge, at its bottom; or
// at this local point when nothing has the focus.
constexpr float kKeyboardMenuInset = 24;
constexpr Point kKeyboardMenuFallback{24, 8};

// Only Shift and Ctrl are turned into selection flags; other modifiers are ignored.
uint32_t SelectionModifiers(uint8_t modifiers) {
  uint32_t bits = 0;
  if (modifiers & Modifier::Shift) bits |= Models::kSelectShift;
  if (modifiers & Modifier::Ctrl) bits |= Models::kSelectCtrl;
  return bits;
}

}  // namespace

// --- Pointer ---

bool TileView::OnPointerDown(const PointerEvent& event) {
  // Any press takes the keyboard focus, so the keys that follow act on this view.
  OnScrollActivity();
  Focus(FocusReason::Pointer);
  const int64_t index = IndexAtPoint(event.position);
  if (event.button == PointerButton::Right) {
    // A right press on an unselected tile selects only that tile; a press on a selected tile keeps
    // the whole selection for the menu, and a press on empty space changes nothing.
    if (index >= 0 && !selection.IsSelected(index)) selection.SelectOnly(index);
    // The menu itself opens on the right release.
    contextPending_ = true;
    return true;
  }
  // Buttons other than left and right are not handled.
  if (event.button != PointerButton::Left) return false;
  PressLeft(event, index);
  return true;
}

void TileView::PressLeft(const PointerEvent& event, int64_t index) {
  const bool shift = (event.modifiers & Modifier::Shift) != 0;
  const bool ctrl = (event.modifiers & Modifier::Ctrl) != 0;
  if (index < 0) {
    // A click on empty space clears the selection unless Shift or Ctrl is held.
    if (!shift && !ctrl) selection.ClearSelection();
    return;
  }
  // The second click of a double click invokes the tile without changing the selection that the
  // first click set.
  if (event.clicks >= 2) {
    if (onItemInvoked) onItemInvoked(index);
    return;
  }
  if (shift && ctrl) {
    selection.AddExtendTo(index);
  } else if (shift) {
    selection.ExtendTo(index);
  } else if (ctrl) {
    selection.ToggleIndex(index);
  } else if (selection.IsSelected(index) && selection.SelectedCount() > 1) {
    // The press may start a drag of the whole selection; only a release without one narrows it.
    selection.SetFocus(index);
    collapseOnRelease_ = true;
  } else {
    selection.SelectOnly(index);
  }
  // The pressed tile's row is scrolled into view at once, without animation.
  ScrollRowIntoView(index / Columns(), ScrollAlignment::Nearest, false);
  pressedIndex_ = index;
  pressPoint_ = event.position;
  // A drag is armed only when a listener exists and the pressed tile is selected after the press,
  // so a Ctrl press that deselected the tile cannot start a drag.
  dragArmed_ = onDragStart && selection.IsSelected(index);
}

bool TileView::OnPointerMove(const PointerEvent& event) {
  lastPointer_ = event.position;
  OnScrollActivity();
  // With no press in progress, a move only tracks the hover and the event is not consumed.
  if (pressedIndex_ < 0) {
    SetHoverIndex(IndexAtPoint(event.position));
    return false;
  }
  // Each axis is checked on its own: a move of 5 DIPs right starts a drag, but a move of 3 and 3
  // does not.
  const bool far = std::fabs(event.position.x - pressPoint_.x) > kTileDragThreshold ||
                   std::fabs(event.position.y - pressPoint_.y) > kTileDragThreshold;
  if (dragArmed_ && far) {
    // The selection is copied and all press state is reset before the callback, so a later release
    // cannot narrow the dragged selection; capture is released before the drag code runs.
    TileDragInfo info{selection.Ranges(), pressedIndex_, LocalToWindow(pressPoint_)};
    pressedIndex_ = -1;
    collapseOnRelease_ = false;
    dragArmed_ = false;
    ReleasePointerCapture();
    onDragStart(info);
  }
  return true;
}

bool TileView::OnPointerUp(const PointerEvent& event) {
  // The selection is narrowed only when the release lands on the same tile that was pressed.
  if (event.button == PointerButton::Left && collapseOnRelease_ &&
      IndexAtPoint(event.position) == pressedIndex_) {
    selection.SelectOnly(pressedIndex_);
  }
  pressedIndex_ = -1;
  collapseOnRelease_ = false;
  dragArmed_ = false;
  if (event.button == PointerButton::Right && contextPending_) {
    contextPending_ = false;
    // The menu uses the tile under the release point, which may differ from the pressed tile.
    ContextStep(IndexAtPoint(event.position), event.position, false);
  }
  return true;
}

void TileView::OnPointerLeave() {
  SetHoverIndex(-1);
  VirtualRowsView::OnPointerLeave();
}

void TileView::OnCaptureLost() {
  // Losing capture drops the pending press, the armed drag and any pending menu.
  pressedIndex_ = -1;
  collapseOnRelease_ = false;
  dragArmed_ = false;
  contextPending_ = false;
}

void TileView::ContextStep(int64_t index, Point local, bool byKeyboard) {
  // The point is turned from local into window coordinates for the listener.
  if (onContextMenu) onContextMenu(index, LocalToWindow(local), byKeyboard);
}

void TileView::KeyboardContext() {
  const int64_t focus = selection.Focus();
  // With no focused item, the menu opens at the fallback point with index -1.
  if (focus < 0 || focus >= ItemCount()) {
    ContextStep(-1, kKeyboardMenuFallback, true);
    return;
  }
  const Rect tile = TileRect(focus);
  // Example: a tile at x 100 with its bottom at 180 opens the menu at (124, 180).
  ContextStep(focus, Point{tile.x + kKeyboardMenuInset, tile.Bottom()}, true);
}

// --- Keys ---

bool TileView::MoveFocusByKey(Models::FocusMove move, uint8_t modifiers) {
  // The model gets the column count, the first visible row (0 when there is none) and the whole
  // rows in view as the page size.
  const Models::FocusGeometry grid{Columns(), std::max<int64_t>(Rows().FirstVisibleRow(), 0),
                                   Rows().WholeRowsInView(), false};
  const Models::FocusMoveResult result = selection.MoveFocus(move, SelectionModifiers(modifiers), grid);
  if (result.moved && result.focus >= 0) {
    // Unlike a pointer press, keyboard moves glide the new focus into view.
    ScrollRowIntoView(result.focus / Columns(), ScrollAlignment::Nearest, true);
  }
  // The key is consumed even when the focus cannot move, for example at the first or last tile.
  return true;
}

bool TileView::OnKeyDown(const KeyEvent& event) {
  const bool shift = (event.modifiers & Modifier::Shift) != 0;
  const bool ctrl = (event.modifiers & Modifier::Ctrl) != 0;
  using Models::FocusMove;
  switch (event.key) {
    case Vk::Enter:
      // Enter invokes the focused tile, and the key is consumed even when nothing is invoked.
      if (selection.Focus() != -1 && onItemInvoked) onItemInvoked(selection.Focus());
      return true;
    case Vk::Space:
      selection.SelectFocused(SelectionModifiers(event.modifiers));
      return true;
    case Vk::PageUp:
      return MoveFocusByKey(FocusMove::PageUp, event.modifiers);
    case Vk::PageDown:
      return MoveFocusByKey(FocusMove::PageDown, event.modifiers);
    case Vk::End:
      return MoveFocusByKey(FocusMove::Last, event.modifiers);
    case Vk::Home:
      return MoveFocusByKey(FocusMove::First, event.modifiers);
    case Vk::Left:
      return MoveFocusByKey(FocusMove::Previous, event.modifiers);
    case Vk::Up:
      return MoveFocusByKey(FocusMove::Up, event.modifiers);
    case Vk::Right:
      return MoveFocusByKey(FocusMove::Next, event.modifiers);
    case Vk::Down:
      return MoveFocusByKey(FocusMove::Down, event.modifiers);
    case Vk::A:
      // A selects all items only together with Ctrl.
      if (!ctrl) return false;
      selection.SelectAll();
      return true;
    case Vk::Applications:
      KeyboardContext();
      return true;
    case kF10:
      // F10 without Shift is left to other handlers.
      if (!shift) return false;
      KeyboardContext();
      return true;
    default:
      return false;
  }
}

}  // namespace Quarlo::Widget::List
