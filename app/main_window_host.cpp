// What the surfaces ask of the window beyond the list and the position: the context menu over the pictures,
// the window's layout and focus, and the cache's finished decodes handed on to them.

#include "app/chrome_items.h"
#include "app/main_window.h"
#include "app/surfaces/picture_area.h"
#include "app/viewer_window.h"
#include "widget/input/menu_item.h"

namespace App {

using namespace Quarlo::Widget;

void MainWindow::ShowContextMenu(Point screenAt) {
  if (!window_) return;
  if (!contextMenu_) contextMenu_ = std::make_unique<Input::ContextMenu>();
  contextMenu_->items = ContextMenuItems(CurrentChromeState(area_->Facts()), keyMap_);
  contextMenu_->onInvoked = [this](const Input::MenuItem& item) { RunItemLater(item.id); };
  contextMenu_->ShowAt(*window_, static_cast<int>(screenAt.x), static_cast<int>(screenAt.y), false);
}

void MainWindow::UpdateLayout() {
  if (window_) window_->UpdateLayout();
}

void MainWindow::ReleaseFocus() {
  if (window_) window_->SetFocus(nullptr, FocusReason::Programmatic);
}

void MainWindow::OnPicturesFinished() {
  const HostEvent event(*this);
  const Quarlo::View::PictureCache::Finished finished = cache_->TakeFinished();
  area_->ThumbnailsDecoded(finished.thumbnails);
  if (HasList() && !finished.pictures.empty()) area_->PicturesDecoded(finished.pictures);
}

}  // namespace App
