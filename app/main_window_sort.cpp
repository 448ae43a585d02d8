// The image list shown or hidden over the pictures, a tile chosen, and the sort order with its submenu,
// which re-sorts the open list around the current picture.

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "app/surfaces/picture_area.h"
#include "core/sources/picture_list.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "widget/input/menu_item.h"

namespace App {

using Quarlo::View::SortKey;
using Quarlo::View::Text;
using Quarlo::View::TextId;
using Quarlo::View::Trace;
using Quarlo::Widget::Input::MenuItem;

namespace {

// Texts of the sort keys, in SortKey order (35 "Name" to 38 "Type").
constexpr int32_t kSortRadioGroup = 1;

// Automation names of the Sort items, in SortKey order.
constexpr std::string_view kSortKeyNames[] = {"SortName", "SortDateModified", "SortSize", "SortType"};
constexpr std::string_view kSortDescendingName = "SortDescending";

}  // namespace

void MainWindow::SetListShown(bool on) {
  if (on && !HasList()) return;
  area_->CoverWithList(on);
  Trace(on ? "list shown" : "list hidden");
  Changed(Change::State);
}

void MainWindow::ChooseFromList(size_t index) {
  area_->CoverWithList(false);
  Trace("list hidden");
  Changed(Change::State);
  GoTo(index, false);
}

bool MainWindow::ListThumbnailsReady() const { return area_->ListThumbnailsReady(); }

void MainWindow::SetSortOrder(SortKey key, bool descending) {
  sort_ = {key, descending};
  if (!HasList()) return;
  const HostEvent event(*this);
  current_ = Quarlo::View::Resort(list_, key, descending, current_);
  // The same pictures in another order: the decoded ones stay in the cache under their keys.
  cache_->SetList(list_.items, list_.reader, true);
  area_->ListChanged();
  GoTo(current_, false);
}

std::vector<MenuItem> MainWindow::SortMenuItems() const {
  const bool open = HasList();
  std::vector<MenuItem> items;
  for (int key = 0; key <= static_cast<int>(SortKey::Type); ++key) {
    MenuItem item = MenuItem::Radio(kSortMenuFirstKeyId + key, Text(TextId::SortByName + key), {}, 0,
                                    kSortRadioGroup, sort_.key == static_cast<SortKey>(key));
    item.enabled = open;
    items.push_back(std::move(item));
  }
  items.push_back(MenuItem::Separator());
  MenuItem descending =
      MenuItem::Check(kSortMenuDescendingId, Text(TextId::Descending), {}, 0, sort_.descending);
  descending.enabled = open;
  items.push_back(std::move(descending));
  return items;
}

std::optional<int32_t> MainWindow::SortMenuItemNamed(std::string_view name) {
  for (int32_t key = 0; key < static_cast<int32_t>(std::size(kSortKeyNames)); ++key) {
    if (name == kSortKeyNames[key]) return kSortMenuFirstKeyId + key;
  }
  if (name == kSortDescendingName) return kSortMenuDescendingId;
  return std::nullopt;
}

bool MainWindow::RunSortMenuItem(int32_t id) {
  if (id >= kSortMenuFirstKeyId && id <= kSortMenuFirstKeyId + static_cast<int32_t>(SortKey::Type)) {
    SetSortOrder(static_cast<SortKey>(id - kSortMenuFirstKeyId), sort_.descending);
    return true;
  }
  if (id == kSortMenuDescendingId) {
    SetSortOrder(sort_.key, !sort_.descending);
    return true;
  }
  return false;
}

}  // namespace App
