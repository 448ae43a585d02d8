// What the chrome shows for the window's state (the tool bar's items, the bottom bar's texts, which bars
// and arrows may show) and what the user's choices on it run. The chrome's own behaviour (auto-hide, the
// notice's fade) lives with it in views/chrome.cpp.

#include <string>

#include "app/chrome_items.h"
#include "app/main_window.h"
#include "app/surfaces/picture_area.h"
#include "core/settings/settings.h"
#include "views/chrome.h"
#include "widget/application.h"

namespace App {

using Quarlo::View::PageMode;
using Quarlo::Widget::Application;

namespace {

// Side arrows need at least two pictures in the list; with one there is nowhere to page, so the
// model leaves them off even when the setting asks for them.
constexpr size_t kArrowsMinPictures = 2;

}  // namespace

// Gathers one snapshot of window flags, settings and the surface facts passed in, so the tool bar
// and the context menu are built from the same view of the window.
ChromeState MainWindow::CurrentChromeState(const SurfaceFacts& facts) const {
  ChromeState state;
  state.listOpen = HasList();
  state.turnable = facts.turnable;
  state.listShown = area_->ListShown();
  state.infoShown = infoShown_;
  state.slideShow = slides_.Running();
  state.fullScreen = fullScreen_;
  // True only while a list is open and it came from a folder; with no list it stays false whatever
  // the last kind was.
  state.folderPicture = HasList() && list_.kind == Quarlo::View::SourceKind::Folder;
  state.zoomManual = facts.zoomManual;
  state.animated = facts.animated;
  state.fitMode = settings_.fitMode;
  state.pageMode = settings_.pageMode;
  state.rightToLeft = book_.RightToLeft(settings_);
  state.zoomLock = settings_.zoomLock;
  state.alwaysOnTop = settings_.alwaysOnTop;
  state.pinBars = settings_.pinBars;
  state.albums = settings_.albums;
  state.sortMenu = SortMenuItems();
  return state;
}

ChromeModel MainWindow::CurrentChromeModel() const {
  // Facts are read once here and shared by the state, the texts and the arrows, so they all
  // describe the same moment.
  const SurfaceFacts facts = area_->Facts();
  const ChromeState state = CurrentChromeState(facts);
  ChromeModel model;
  model.toolItems = ToolBarItems(state, keyMap_);
  model.fileName = CurrentName();
  model.count = list_.items.size();
  model.current = current_;
  // With an empty list the position and zoom texts stay empty, so the bottom bar shows neither.
  if (model.count > 0) {
    // Passing whether two pictures are shown lets the position text describe a spread rather than
    // one picture.
    model.position = PositionText(current_, model.count, facts.shownPictures == 2);
    model.zoom = ZoomTextOf(facts);
  }
  // Full screen always lets the bars hide, even when they are pinned; space is reserved only for
  // pinned bars outside full screen, or while the list is shown.
  model.autoHide = !settings_.pinBars || fullScreen_;
  model.picturesShown = state.listOpen && facts.showsPictures;
  model.reserveSpace = (settings_.pinBars && !fullScreen_) || state.listShown;
  model.arrows = settings_.sideArrows && model.count >= kArrowsMinPictures && facts.sidePaging;
  // In two-page mode read right to left, the left arrow pages forward: the left arrow gets Next's
  // tool tip and label. A right-to-left book in single-page mode keeps Previous on the left.
  const bool swapped = settings_.pageMode == PageMode::TwoPages && state.rightToLeft;
  const CommandId left = swapped ? CommandId::Next : CommandId::Previous;
  const CommandId right = swapped ? CommandId::Previous : CommandId::Next;
  model.leftArrow = {ChordToolTip(keyMap_, left), Label(left)};
  model.rightArrow = {ChordToolTip(keyMap_, right), Label(right)};
  return model;
}

// Empty when no list is open or the surface shows no content, so a zoom-only refresh can clear the
// zoom text.
std::string MainWindow::ZoomTextOf(const SurfaceFacts& facts) const {
  return HasList() && facts.showsContent ? ZoomText(facts.zoom) : std::string();
}

void MainWindow::ShowBars(bool shown) { chrome_->RevealBars(shown); }

void MainWindow::ShowBarsAWhile() {
  ShowBars(true);
  chrome_->ArmHideTimer();
}

void MainWindow::Notice(const std::string& text) { chrome_->Notice(text); }

void MainWindow::RunItemLater(int32_t id) {
  // The item runs after the current event returns; if the window's alive_ owner is gone by then,
  // the posted task does nothing.
  Application::Instance().Post([this, alive = std::weak_ptr<const char>(alive_), id] {
    if (alive.expired()) return;
    const HostEvent event(*this);
    // Ids that map to no command are taken as sort menu items.
    if (const std::optional<CommandId> command = CommandOfItem(id)) {
      RunCommand(*command);
    } else {
      RunSortMenuItem(id);
    }
  });
}

void MainWindow::OnChromeAction(const ChromeAction& action) {
  const HostEvent event(*this);
  // Worked out as in CurrentChromeModel, so a click on an arrow runs the command its tool tip
  // names.
  const bool swapped = settings_.pageMode == PageMode::TwoPages && book_.RightToLeft(settings_);
  switch (action.choice) {
    case ChromeChoice::ToolItem:
      RunItemLater(action.item);
      return;
    case ChromeChoice::GoTo:
      // Ignored with no list; GoTo clamps the index to the list.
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
