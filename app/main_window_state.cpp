// The snapshot of what the window shows, for tests and the screenshot run.

#include "app/main_window.h"
#include "app/surfaces/picture_area.h"
#include "views/chrome.h"
#include "views/end_card.h"
#include "views/info_panel.h"
#include "widget/input/button.h"
#include "widget/input/menu_item.h"

namespace App {

// The answer comes from the picture area, the same test the slide show makes before it pages on.
bool MainWindow::IsWaiting() const { return area_->Waiting(); }

// The area fills its own part of the state first. The fields set after it come from the window,
// its end card, info panel, sort order and chrome, each read at the moment of the call.
ViewerState MainWindow::State() const {
  ViewerState state;
  area_->FillState(state);
  state.current = current_;
  state.count = list_.items.size();
  state.fullScreen = fullScreen_;
  state.slideShow = slides_.Running();
  state.listShown = area_->ListShown();
  state.infoShown = infoShown_;
  state.infoVisible = infoPanel_->IsVisible();
  state.endCardShown = endCardState_.shown;
  state.endCardAtEnd = endCardState_.atEnd;
  state.endCardTitle = endCard_->Title();
  state.endCardFolderEnabled = endCard_->FolderButton().IsEnabled();
  state.sortKey = sort_.key;
  state.sortDescending = sort_.descending;
  // False while no context menu has been made, since the menu is created only on the first
  // request.
  state.contextMenuOpen = contextMenu_ && contextMenu_->IsOpen();
  state.chrome = chrome_->Snapshot();
  return state;
}

}  // namespace App
