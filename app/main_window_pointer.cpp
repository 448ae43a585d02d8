// The pointer over the view on screen: what its changes, wheel turns, clicks and context-menu requests
// mean for the window. Both layouts' views report through the same callbacks; the controller decides.

#include <cstdlib>

#include "app/chrome_items.h"
#include "app/main_window.h"
#include "app/viewer_window.h"
#include "core/settings/settings.h"
#include "views/chrome.h"
#include "views/picture_view.h"
#include "views/webtoon_view.h"
#include "widget/events.h"
#include "widget/input/menu_item.h"

namespace App {

using namespace Quarlo::Widget;

namespace {

constexpr uint8_t kShift = 1;
constexpr uint8_t kCtrl = 2;

bool Held(const WheelEvent& event, uint8_t modifier) { return (event.modifiers & modifier) != 0; }

int ZoomDirection(const WheelEvent& event) { return event.deltaY > 0 ? +1 : -1; }

}  // namespace

void MainWindow::InstallViewCallbacks() {
  // A pan or a zoom changes only the zoom text; a new position in the strip goes through Sync.
  pictureView_->SetOnChanged([this] { ShowZoomText(); });
  webtoonView_->SetOnChanged([this] {
    OnStripChanged();
    ShowZoomText();
  });
  for (ShownView* view : {static_cast<ShownView*>(pictureView_), static_cast<ShownView*>(webtoonView_)}) {
    view->SetOnWheel([this](const WheelEvent& event) { return OnWheel(event); });
    view->SetOnClick([this](Point at, int clicks, PointerButton button) { OnViewClick(at, clicks, button); });
    view->SetOnContextMenu([this](Point at) { ShowContextMenu(at); });
  }
}

void MainWindow::ShowZoomText() {
  chrome_->ShowZoom(HasList() && View().ShowsContent() ? ZoomText(View().EffectiveZoom()) : std::string());
}

bool MainWindow::OnWheel(const WheelEvent& event) {
  if (!HasList()) return false;
  if (Webtoon()) {
    StripWheel(event);
  } else {
    PictureWheel(event);
  }
  // A zoom by the wheel is a manual zoom: the tool bar's fit modes are no longer checked.
  Sync();
  return true;
}

void MainWindow::PictureWheel(const WheelEvent& event) {
  const double dx = -event.deltaX * kWheelNotchStep;
  const double dy = -event.deltaY * kWheelNotchStep;
  if (Held(event, kCtrl) || settings_.wheel == Quarlo::View::WheelAction::Zoom) {
    pictureView_->ZoomStep(ZoomDirection(event), event.position);
  } else if (Held(event, kShift)) {
    pictureView_->ScrollBy(dy, 0);
  } else if (settings_.wheel == Quarlo::View::WheelAction::Scroll) {
    pictureView_->ScrollBy(dx, dy);
  } else if (pictureView_->CanPanY() && pictureView_->ScrollBy(0, dy)) {
    wheelTotal_.Reset();
  } else if (const std::optional<int> direction = wheelTotal_.Add(event.deltaY)) {
    // Paging back opens the previous picture at its far end, as if scrolled up into it.
    Navigate(*direction, *direction < 0);
  }
}

void MainWindow::StripWheel(const WheelEvent& event) {
  if (Held(event, kCtrl)) {
    webtoonView_->ZoomStrip(ZoomDirection(event));
    return;
  }
  const bool sideways = Held(event, kShift);
  const double dx = -(sideways ? event.deltaY : event.deltaX) * kWheelNotchStep;
  const double dy = sideways ? 0 : -event.deltaY * kWheelNotchStep;
  if (webtoonView_->ScrollBy(dx, dy)) {
    wheelTotal_.Reset();
  } else if (const std::optional<int> direction = wheelTotal_.Add(event.deltaY)) {
    // The strip cannot move: the wheel ran into the last picture (turned towards the user) or the first.
    EndReached(*direction > 0);
  }
}

void MainWindow::OnViewClick(Point at, int clicks, PointerButton button) {
  if (button != PointerButton::Left || !HasList()) return;
  if (settings_.clickSides && !Webtoon()) {
    const ClickZone zone = ZoneOf(at.x, pictureView_->ActualSize().width);
    if (zone != ClickZone::Middle) {
      const bool swapped = settings_.pageMode == PageMode::TwoPages && settings_.rightToLeft;
      Navigate((zone == ClickZone::Right) != swapped ? +1 : -1, false);
      return;
    }
  }
  if (clicks != 2) return;
  switch (settings_.doubleClick) {
    case Quarlo::View::DoubleClickAction::FullScreen:
      SetFullScreen(!fullScreen_);
      break;
    case Quarlo::View::DoubleClickAction::FitOrActualSize:
      if (!Webtoon()) pictureView_->ToggleFitAndActualSize(at);
      Sync();
      break;
    case Quarlo::View::DoubleClickAction::Nothing:
      break;
  }
}

void MainWindow::ShowContextMenu(Point at) {
  if (!window_) return;
  if (!contextMenu_) contextMenu_ = std::make_unique<Input::ContextMenu>();
  contextMenu_->items = ContextMenuItems(CurrentChromeState(), keyMap_);
  contextMenu_->onInvoked = [this](const Input::MenuItem& item) { RunItemLater(item.id); };
  const Rect screen = View().RectToScreen(Rect{at.x, at.y, 0, 0});
  contextMenu_->ShowAt(*window_, static_cast<int>(screen.x), static_cast<int>(screen.y), false);
}

}  // namespace App
