// The snapshot of what the window shows, for tests and the screenshot run.

#include "app/main_window.h"
#include "core/settings/settings.h"
#include "views/chrome.h"
#include "views/end_card.h"
#include "views/info_panel.h"
#include "views/list_source.h"
#include "views/picture_view.h"
#include "views/webtoon_view.h"
#include "views/welcome_panel.h"
#include "widget/input/button.h"
#include "widget/input/menu_item.h"

namespace App {

namespace {

Surface SurfaceOf(bool open, bool listShown, bool messageShown, bool webtoon) {
  if (listShown && open) return Surface::ImageList;
  if (messageShown) return Surface::Message;
  if (!open) return Surface::Welcome;
  return webtoon ? Surface::Strip : Surface::Pictures;
}

}  // namespace

ViewerState MainWindow::State() const {
  ViewerState state;
  state.surface = SurfaceOf(HasList(), listShown_, messageShown_, Webtoon());
  state.current = current_;
  state.count = list_.items.size();
  state.waiting = waiting_;
  state.messageShown = messageShown_;
  state.headline = headline_;
  state.detail = detail_;
  state.pages = pictureView_->Pages();
  state.zoom = pictureView_->Zoom();
  state.fitMode = pictureView_->Mode();
  state.zoomManual = pictureView_->ZoomIsManual();
  state.rotatedSize = pictureView_->RotatedSize();
  state.canPanY = pictureView_->CanPanY();
  state.panY = pictureView_->Model().PanY();
  state.loadingShown = pictureView_->IsLoadingShown();
  state.stripZoom = webtoonView_->EffectiveZoom();
  state.fullScreen = fullScreen_;
  state.slideShow = slides_.Running();
  state.listShown = listShown_;
  state.infoShown = infoShown_;
  state.infoVisible = infoPanel_->IsVisible();
  state.endCardShown = endCardShown_;
  state.endCardAtEnd = endCardAtEnd_;
  state.endCardTitle = endCard_->Title();
  state.endCardFolderEnabled = endCard_->FolderButton().IsEnabled();
  state.recentButtons = welcomePanel_->RecentCount();
  state.listBitmaps = listSource_->BitmapCount();
  state.sortKey = sortKey_;
  state.sortDescending = sortDescending_;
  state.contextMenuOpen = contextMenu_ && contextMenu_->IsOpen();
  state.chrome = chrome_->Snapshot();
  return state;
}

}  // namespace App
