// The open list changing under the window: a picture that left it (deleted or moved away) or was renamed.
// The cache keeps what it can, the image list and the strip follow, and a picture is shown again.

#include <algorithm>

#include "app/main_window.h"
#include "app/surfaces/picture_area.h"
#include "core/paths.h"

namespace App {

void MainWindow::RemoveItem(size_t index) {
  if (index >= list_.items.size()) return;
  const HostEvent event(*this);
  Quarlo::View::RemoveItem(list_, index);
  if (list_.items.empty()) {
    CloseSource();
    return;
  }
  FollowListChange();
  GoTo(std::min(index, list_.items.size() - 1));
}

void MainWindow::RenameItem(size_t index, const std::string& newPath) {
  if (index >= list_.items.size()) return;
  const HostEvent event(*this);
  Quarlo::View::PictureItem& item = list_.items[index];
  item.path = newPath;
  item.name = Quarlo::View::FileNameOf(newPath);
  FollowListChange();
  GoTo(index);
}

void MainWindow::FollowListChange() {
  cache_->SetList(list_.items, list_.reader, true);
  area_->ListChanged();
}

}  // namespace App
