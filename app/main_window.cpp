// The viewer window's lifecycle: construction, the native window and its callbacks, the placement it is
// shown with and records on close, full screen, the Esc rule and the mouse's side buttons.

#include "app/main_window.h"

#include <cmath>

#include "app/reading_places.h"
#include "app/surfaces/picture_area.h"
#include "app/viewer_window.h"
#include "core/env_switches.h"
#include "core/pictures/shared_thumbnail_load.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "views/chrome.h"
#include "widget/application.h"
#include "widget/input/menu_item.h"
#include "widget/input/tooltip.h"
#include "widget/kit/file_drop_target.h"
#include "widget/kit/kit_settings.h"
#include "widget/window_placement.h"

namespace App {

using namespace Quarlo::Widget;
using Quarlo::View::Env;
using Quarlo::View::Trace;

namespace {

// The viewer's tooltips, in its window and in every dialog it opens.
constexpr Input::TooltipOptions kTooltips{320, 4.0, 12, 20};

}  // namespace

Quarlo::View::DecodeOptions DecodeOptionsOf(const Quarlo::View::Settings& settings) {
  Quarlo::View::DecodeOptions options;
  options.applyOrientation = settings.applyOrientation;
  options.colorManage = settings.colorManage;
  options.frameBytesCap = Quarlo::View::kViewerFrameBytesCap;
  return options;
}

MainWindow::MainWindow(Quarlo::View::Settings& settings, Hooks hooks)
    : settings_(settings), hooks_(std::move(hooks)) {
  keyMap_.LoadOverrides(settings_.keys);
  area_ = std::make_unique<PictureArea>(static_cast<SurfaceHost&>(*this), keyMap_, settings_.pageMode);
  chrome_ = std::make_unique<Chrome>([this](const ChromeAction& action) { OnChromeAction(action); });
  detachedFrame_ = BuildFrame();
  std::weak_ptr<const char> alive = alive_;
  cache_ = std::make_unique<Quarlo::View::PictureCache>(
      [this, alive] {
        Application::Instance().Post([this, alive] {
          if (!alive.expired()) OnPicturesFinished();
        });
      },
      Quarlo::View::DecodeWithSharedThumbnails(Quarlo::View::SharedThumbnailRootOfThisRun()));
  cache_->SetOptions(DecodeOptionsOf(settings_));
}

MainWindow::~MainWindow() {
  dropTarget_.reset();
  cache_.reset();
  alive_.reset();
}

bool MainWindow::Create() {
  window_ = std::make_unique<ViewerWindow>();
  // The frame built with the controller already shows the start path's position, or waits for it.
  window_->SetRoot(detachedFrame_ ? std::move(detachedFrame_) : BuildFrame());
  WindowOptions& options = window_->Options();
  options.title = Quarlo::View::Text(Quarlo::View::TextId::ProgramName);
  options.size = kDefaultWindowSize;
  options.allowBackdrop = false;
  options.topmost = settings_.alwaysOnTop;
  if (!window_->Create(options)) return false;
  Input::InstallTooltips(*window_, kTooltips);
  Kit::SettingsRecord().installToolTips = [](Quarlo::Widget::Window& dialog) {
    Input::InstallTooltips(dialog, kTooltips);
  };
  InstallWindowCallbacks();
  RegisterDropTarget();
  Refresh();
  ShowBarsAWhile();
  return true;
}

void MainWindow::Rebuild() {
  if (!window_) return;
  {
    const HostEvent event(*this);
    window_->SetRoot(BuildFrame());
    window_->SetTitle(Quarlo::View::Text(Quarlo::View::TextId::ProgramName));
    // The slide show's timer died with the old frame.
    if (slides_.Running()) {
      slides_.Forget();
      ArmSlideTimer();
    }
    if (HasList()) area_->ShowAgain();
    Changed(Change::State);
  }
  // The bars of the new frame hide after their time, as the chrome's model now says.
  ShowBarsAWhile();
}

void MainWindow::InstallWindowCallbacks() {
  window_->SetCloseQuery([this] { return OnClosed(); });
  window_->SetKeyDownPreview([this](const KeyEvent& key) {
    const HostEvent event(*this);
    return OnKey(key);
  });
  window_->SetOnSideButton([this](bool forward) {
    const HostEvent event(*this);
    // The image list takes no paging; the pictures under it stay where they are.
    if (HasList() && !area_->ListShown()) Navigate(forward ? +1 : -1, false);
  });
  window_->SetOnPointerMove([this](int x, int y) { chrome_->PointerMoved(x, y); });
  window_->SetOnDestroyed([this] {
    if (hooks_.quit) hooks_.quit();
  });
}

void MainWindow::Show(const std::string& activationToken) {
  if (!window_) return;
  if (Env().parkWindows) {
    window_->Show(false);
    return;
  }
  RestorePlacement();
  window_->SetActivationToken(activationToken);
  window_->Show(true);
}

void MainWindow::RestorePlacement() {
  if (!settings_.hasWindow) return;
  const Rect saved{static_cast<float>(settings_.windowX), static_cast<float>(settings_.windowY),
                   static_cast<float>(settings_.windowWidth), static_cast<float>(settings_.windowHeight)};
  if (saved.width < kMinRestoredWidth || saved.height < kMinRestoredHeight) return;
  // A placement no monitor shows any more (a monitor was removed) is dropped for the default place.
  if (OverlapArea(saved, Window::WorkAreaFor(saved)) <= 0) return;
  const float scale = window_->ScaleFactor();
  window_->MoveTo(Point{saved.x, saved.y});
  window_->ResizeClient(Size{saved.width / scale, saved.height / scale});
  window_->SetMaximized(settings_.windowMaximized);
}

void MainWindow::SetFullScreen(bool on) {
  if (!window_ || on == fullScreen_) return;
  if (on) {
    savedPlacement_ = Placement{window_->NormalPlacement(), window_->IsMaximized()};
  }
  fullScreen_ = on;
  KeepScreenOn();
  window_->SetFullScreen(on);
  Changed(Change::State);
  if (on) {
    ShowBars(false);
  } else {
    ShowBarsAWhile();
  }
  Trace(on ? "fullscreen on" : "fullscreen off");
}

void MainWindow::KeepScreenOn() {
  // A picture shown in full screen or a slide show is being watched: the screen must not blank under it.
  Application::Instance().InhibitIdle(fullScreen_ || slides_.Running(), "Slide show or full screen");
}

void MainWindow::EscRule() {
  if (endCardState_.shown) {
    HideEndCard();
  } else if (area_->ListShown()) {
    SetListShown(false);
  } else if (slides_.Running()) {
    StopSlideshow();
  } else if (fullScreen_) {
    SetFullScreen(false);
  } else if (settings_.escCloses && window_) {
    window_->RequestClose();
  }
}

bool MainWindow::OnClosed() {
  StopSlideshow();
  RecordPlacement();
  RememberPlace(settings_, list_, current_);
  settings_.keys = keyMap_.ExportOverrides();
  // A failed save loses only this run's changes; the window closes either way, without a word.
  static_cast<void>(settings_.Save());
  Trace("closed");
  return true;
}

void MainWindow::RecordPlacement() {
  if (!window_) return;
  Placement placement = savedPlacement_;
  if (!fullScreen_) {
    // A parked window's place says nothing about where the user wants it.
    if (Env().parkWindows) return;
    placement = Placement{window_->NormalPlacement(), window_->IsMaximized()};
    if (placement.bounds.width <= 0 || placement.bounds.height <= 0) return;
  }
  settings_.hasWindow = true;
  settings_.windowX = static_cast<int>(std::lround(placement.bounds.x));
  settings_.windowY = static_cast<int>(std::lround(placement.bounds.y));
  settings_.windowWidth = static_cast<int>(std::lround(placement.bounds.width));
  settings_.windowHeight = static_cast<int>(std::lround(placement.bounds.height));
  settings_.windowMaximized = placement.maximized;
}

}  // namespace App
