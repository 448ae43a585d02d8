// Menu rows as accessibility items: a screen reader hears each row's text, check state, accelerator and
// submenu, follows the highlight as the keyboard focus, and can invoke, toggle or open a row.

#include <cmath>

#include "widget/input/control_text.h"
#include "widget/input/menu_panel.h"
#include "widget/input/menu_session.h"

namespace Quarlo::Widget::Input {

int MenuPanel::RowOf(ItemId item) const {
  // Ids are the row index plus 1, with 0 naming the panel itself, so id 3 is row 2. Any id past
  // the last item gives -1.
  if (item == 0 || item > items_.size()) return -1;
  return static_cast<int>(item - 1);
}

bool MenuPanel::IsDeepestLevel() const {
  auto session = session_.lock();
  // Levels count from 0, so the deepest open level is LevelCount() − 1. With the session gone, no
  // level is the deepest.
  return session && session->LevelCount() == level_ + 1;
}

bool MenuPanel::HasVirtualItems() const { return true; }

int32_t MenuPanel::ItemChildCount(ItemId parent) const {
  // The items form a flat list: only the panel has children.
  return parent == 0 ? static_cast<int32_t>(items_.size()) : 0;
}

ItemId MenuPanel::ItemChildAt(ItemId parent, int32_t index) const {
  if (parent != 0 || index < 0 || index >= static_cast<int32_t>(items_.size())) return 0;
  return static_cast<ItemId>(index) + 1;
}

// Every row's parent is the panel.
ItemId MenuPanel::ItemParent(ItemId) const { return 0; }

int32_t MenuPanel::ItemIndex(ItemId item) const { return RowOf(item); }

bool MenuPanel::ItemInformation(ItemId item, ItemInfo& info) const {
  const int row = RowOf(item);
  if (row < 0) return false;
  const MenuItem& entry = items_[static_cast<size_t>(row)];
  if (entry.kind == MenuItemKind::Separator) {
    info.role = Quarlo::Widget::Role::Separator;
    info.focusable = false;
  } else {
    info.role = Quarlo::Widget::Role::MenuItem;
    // The name drops the "&" that marks the access key.
    info.name = ParseAccessKey(entry.text).display;
    info.acceleratorKey = entry.acceleratorText;
    info.enabled = entry.enabled;
    info.focusable = entry.enabled;
    info.focused = row == highlighted_ && IsDeepestLevel();
    // Only commands report invoke. Check and radio items report a toggle state, and submenus an
    // expand state.
    info.invokable = entry.kind == MenuItemKind::Command;
    if (entry.kind == MenuItemKind::Check || entry.kind == MenuItemKind::Radio) {
      info.toggleState = entry.checked ? ToggleState::On : ToggleState::Off;
    }
    if (entry.kind == MenuItemKind::Submenu) {
      auto session = session_.lock();
      // A submenu reads as expanded only while the next level is open and this row is highlighted.
      const bool open = session && session->PanelAt(level_ + 1) && row == highlighted_;
      info.expandState = open ? ExpandState::Expanded : ExpandState::Collapsed;
    }
    // Separators don't count: in A, separator, B, C, row 3 is item 3 of 3.
    int32_t position = 0;
    int32_t size = 0;
    for (size_t k = 0; k < items_.size(); ++k) {
      if (items_[k].kind == MenuItemKind::Separator) continue;
      ++size;
      if (k <= static_cast<size_t>(row)) ++position;
    }
    info.positionInSet = position;
    info.sizeOfSet = size;
  }
  // Bounds are given only once the rows are built, in panel coordinates after scrolling.
  if (static_cast<size_t>(row) < rows_.size()) {
    const auto& r = rows_[static_cast<size_t>(row)];
    info.bounds = Rect{0, r.top - scroll_, ActualSize().width, r.height};
  }
  return true;
}

ItemId MenuPanel::FocusedItem() const {
  // Only the deepest open level has a focused item, matching where keys go.
  return highlighted_ >= 0 && IsDeepestLevel() ? static_cast<ItemId>(highlighted_) + 1 : 0;
}

ItemId MenuPanel::ItemAtPoint(Point local) const {
  const int row = RowAt(local.y);
  return row >= 0 ? static_cast<ItemId>(row) + 1 : 0;
}

bool MenuPanel::InvokeItem(ItemId item) {
  const int row = RowOf(item);
  auto session = session_.lock();
  if (row < 0 || !session || !items_[static_cast<size_t>(row)].IsSelectable()) return false;
  // Takes the same path as Enter, so a check or radio item changes state there; ToggleItem relies
  // on that.
  session->Invoke(level_, row, InvokeSource::Keyboard);
  return true;
}

bool MenuPanel::ToggleItem(ItemId item) { return InvokeItem(item); }

bool MenuPanel::SetItemExpanded(ItemId item, bool expanded) {
  const int row = RowOf(item);
  auto session = session_.lock();
  if (row < 0 || !session || items_[static_cast<size_t>(row)].kind != MenuItemKind::Submenu) return false;
  if (expanded) {
    // Opening by this path highlights the child's first row, as the keyboard would.
    session->Invoke(level_, row, InvokeSource::Keyboard);
  } else {
    // Collapsing highlights the row with fromPointer false, so no hover timer starts.
    session->HotChanged(level_, row, false);
  }
  return true;
}

bool MenuPanel::FocusItem(ItemId item) {
  const int row = RowOf(item);
  auto session = session_.lock();
  if (row < 0 || !session || !items_[static_cast<size_t>(row)].IsSelectable()) return false;
  // Highlights the row without the hover delay and without opening a submenu.
  session->HotChanged(level_, row, false);
  return true;
}

void MenuPanel::AnnounceHighlight() {
  // Parent levels stay silent, so focus events follow only the level that has the keys.
  if (highlighted_ >= 0 && IsDeepestLevel()) {
    RaiseAutomationEvent(AutomationEvent::FocusChanged, static_cast<ItemId>(highlighted_) + 1);
  }
}

}  // namespace Quarlo::Widget::Input
