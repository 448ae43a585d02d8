// What the chrome shows for the window's state (the tool bar's items, the bottom bar's texts, which bars
// and arrows may show) and what the user's choices on it run. The chrome's own behaviour (auto-hide, the
// notice's fade) lives with it in views/chrome.cpp.

#include <string>

#include "app/chrome_items.h"
#include "app/main_window.h"
#include "core/settings/settings.h"
#include "views/chrome.h"
#include "views/page_layout.h"
#include "views/picture_view.h"
#include "views/shown_view.h"
#include "widget/application.h"

namespace App {

using Quarlo::Widget::Application;

namespace {

constexpr size_t kArrowsMinPictures = 2;

}  // namespace

ChromeState MainWindow::CurrentChromeState() const {
  ChromeState state;
  state.listOpen = HasList();
  state.webtoon = Webtoon();
  state.listShown = listShown_;
  state.infoShown = infoShown_;
  state.slideShow = slides_.Running();
  state.fullScreen = fullScreen_;
  state.folderPicture = HasList() && list_.kind == Quarlo::View::SourceKind::Folder;
  state.zoomManual = pictureView_->ZoomIsManual();
  state.animated = !Webtoon() && pictureView_->HasAnimation();
  state.fitMode = settings_.fitMode;
  state.pageMode = settings_.pageMode;
  state.rightToLeft = settings_.rightToLeft;
  state.zoomLock = settings_.zoomLock;
  state.alwaysOnTop = settings_.alwaysOnTop;
  state.pinBars = settings_.pinBars;
  state.albums = settings_.albums;
  state.sortMenu = SortMenuItems();
  return state;
}

ChromeModel MainWindow::CurrentChromeModel() const {
  const ChromeState state = CurrentChromeState();
  ChromeModel model;
  model.toolItems = ToolBarItems(state, keyMap_);
  model.fileName = CurrentName();
  model.count = list_.items.size();
  model.current = current_;
  if (model.count > 0) {
    const bool twoShown =
        settings_.pageMode == PageMode::TwoPages && SpreadOf(CurrentPagination(), current_).count == 2;
    model.position = PositionText(current_, model.count, twoShown);
    if (View().ShowsContent()) model.zoom = ZoomText(View().EffectiveZoom());
  }
  model.autoHide = AutoHide();
  model.picturesShown = state.listOpen && !listShown_ && !messageShown_;
  model.reserveSpace = (settings_.pinBars && !fullScreen_) || listShown_;
  model.arrows = settings_.sideArrows && model.count >= kArrowsMinPictures && !state.webtoon && !listShown_;
  const bool swapped = settings_.pageMode == PageMode::TwoPages && settings_.rightToLeft;
  const CommandId left = swapped ? CommandId::Next : CommandId::Previous;
  const CommandId right = swapped ? CommandId::Previous : CommandId::Next;
  model.leftArrow = {ChordToolTip(keyMap_, left), Label(left)};
  model.rightArrow = {ChordToolTip(keyMap_, right), Label(right)};
  return model;
}

bool MainWindow::AutoHide() const { return !settings_.pinBars || fullScreen_; }

void MainWindow::ShowBars(bool shown) { chrome_->RevealBars(shown); }

void MainWindow::ArmHideTimer() { chrome_->ArmHideTimer(); }

void MainWindow::Notice(const std::string& text) { chrome_->Notice(text); }

void MainWindow::RunItemLater(int32_t id) {
  Application::Instance().Post([this, alive = std::weak_ptr<const char>(alive_), id] {
    if (alive.expired()) return;
    if (const std::optional<CommandId> command = CommandOfItem(id)) {
      RunCommand(*command);
    } else {
      RunSortMenuItem(id);
    }
  });
}

void MainWindow::OnChromeAction(const ChromeAction& action) {
  const bool swapped = settings_.pageMode == PageMode::TwoPages && settings_.rightToLeft;
  switch (action.choice) {
    case ChromeChoice::ToolItem:
      RunItemLater(action.item);
      return;
    case ChromeChoice::GoTo:
      if (HasList()) GoTo(action.index);
      return;
    case ChromeChoice::Previous:
      RunCommand(CommandId::Previous);
      return;
    case ChromeChoice::Next:
      RunCommand(CommandId::Next);
      return;
    case ChromeChoice::LeftArrow:
      RunCommand(swapped ? CommandId::Next : CommandId::Previous);
      return;
    case ChromeChoice::RightArrow:
      RunCommand(swapped ? CommandId::Previous : CommandId::Next);
      return;
  }
}

}  // namespace App
