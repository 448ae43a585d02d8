// The webtoon strip: its position, what the cache is asked for around it, and what the pointer means.

#include "app/surfaces/strip_surface.h"

#include <algorithm>

#include "app/surfaces/shown_view_support.h"
#include "app/surfaces/surface_host.h"
#include "app/viewer_state.h"
#include "core/pictures/picture_cache.h"
#include "core/settings/settings.h"
#include "core/sources/picture_list.h"
#include "views/view_appearance.h"
#include "views/webtoon_view.h"
#include "widget/events.h"

namespace App {

using Quarlo::View::PicturePtr;
using namespace Quarlo::Widget;

namespace {

constexpr uint8_t kShift = 1;
constexpr uint8_t kCtrl = 2;
// A page of the strip is most of the viewport, and never less than this many DIPs.
constexpr double kStripPageShare = 0.9;
constexpr double kMinStripPage = 100;

bool Held(const WheelEvent& event, uint8_t modifier) { return (event.modifiers & modifier) != 0; }

}  // namespace

std::unique_ptr<Widget> StripSurface::Build() {
  auto view = std::make_unique<WebtoonView>();
  view->role = Role::Image;
  view->SetSources(
      [this] { return host_.List().items.size(); },
      [this](size_t index) { return host_.Cache() ? host_.Cache()->Get(index) : nullptr; },
      [this](size_t index) {
        const PicturePtr picture = host_.Cache() ? host_.Cache()->Get(index) : nullptr;
        return picture && picture->width > 0 ? static_cast<double>(picture->height) / picture->width : 0.0;
      });
  view->SetOnChanged([this] {
    OnStripChanged();
    host_.Changed(Change::Zoom);
  });
  RouteViewInput(
      *view, host_, [this](const WheelEvent& event) { OnWheel(event); },
      [this](Point at, int clicks, PointerButton button) { OnClick(at, clicks, button); });
  fingers_ = std::make_unique<FingerGestures>(*view, static_cast<FingerTarget&>(*this));
  RouteViewGestures(*view, host_, *fingers_);
  view_ = view.get();
  return view;
}

void StripSurface::Leave() { fingers_->StopGlide(); }

bool StripSurface::HasList() const { return !host_.List().items.empty(); }

bool StripSurface::Active() const {
  return host_.SettingsRecord().pageMode == Quarlo::View::PageMode::Webtoon;
}

void StripSurface::ListOpened(bool keepPlace) {
  if (keepPlace) {
    view_->Relayout();
  } else {
    view_->ResetStrip();
  }
}

void StripSurface::ListChanged() { view_->Relayout(); }

void StripSurface::ApplySettings() {
  const Quarlo::View::Settings& settings = host_.SettingsRecord();
  view_->SetAppearance(AppearanceFromSettings(settings));
  view_->SetGap(static_cast<float>(settings.pageGap));
}

// --- Position ---

void StripSurface::GoTo(size_t index, bool /*startAtEnd*/) {
  fingers_->StopGlide();
  if (!HasList()) return;
  host_.SetCurrent(index);
  view_->ScrollToIndex(index, false);
  AskForWanted();
  host_.Changed(Change::State);
  TraceShown(host_, false);
}

void StripSurface::Page(int delta, bool /*startAtEnd*/) {
  fingers_->StopGlide();
  if (!HasList()) return;
  const double page = std::max(kStripPageShare * view_->ActualSize().height, kMinStripPage);
  if (!view_->ScrollBy(0, delta * page)) host_.EndReached(delta > 0);
}

size_t StripSurface::HandOver() { return view_->FocusIndex(); }

void StripSurface::TakeOver(size_t index, bool fromAnother) {
  // Laying the strip out anew moves its focus to the top picture: the picture to show is the one the
  // other layout showed, not what the strip reports on the way.
  positioning_ = true;
  // The strip starts as wide as the window, whatever the fit setting says.
  if (fromAnother) view_->SetWidthMode(Quarlo::View::FitMode::FitWidth);
  view_->Relayout();
  positioning_ = false;
  GoTo(index, false);
}

void StripSurface::ShowAgain() { GoTo(host_.Current(), false); }

void StripSurface::PicturesDecoded(const std::vector<size_t>& indexes) {
  if (!HasList()) return;
  // Decoded pictures bring their true shapes: the strip lays them out again and draws them.
  view_->Relayout();
  if (std::find(indexes.begin(), indexes.end(), host_.Current()) != indexes.end()) {
    host_.Changed(Change::State);
  }
}

void StripSurface::AskForWanted() {
  if (Quarlo::View::PictureCache* cache = host_.Cache()) cache->SetWanted(view_->WantedPictures());
}

void StripSurface::OnStripChanged() {
  if (positioning_ || !HasList() || !Active()) return;
  const size_t focus = view_->FocusIndex();
  if (focus != host_.Current() && focus < host_.List().items.size()) {
    host_.SetCurrent(focus);
    host_.Changed(Change::State);
  }
  AskForWanted();
}

// --- Commands and input ---

bool StripSurface::Run(CommandId id) {
  fingers_->StopGlide();
  return RunZoomCommand(id, *view_, host_);
}

void StripSurface::ScrollBy(double dy) {
  fingers_->StopGlide();
  view_->ScrollBy(0, dy);
}

void StripSurface::OnWheel(const WheelEvent& event) {
  fingers_->StopGlide();
  if (Held(event, kCtrl)) {
    view_->ZoomStrip(event.deltaY > 0 ? +1 : -1);
  } else {
    const bool sideways = Held(event, kShift);
    const double dx = -(sideways ? event.deltaY : event.deltaX) * kWheelNotchStep;
    const double dy = sideways ? 0 : -event.deltaY * kWheelNotchStep;
    if (view_->ScrollBy(dx, dy)) {
      wheelTotal_.Reset();
    } else if (const std::optional<int> direction = wheelTotal_.Add(event.deltaY)) {
      // The strip cannot move: the wheel ran into the last picture (turned towards the user) or the first.
      host_.EndReached(*direction > 0);
    }
  }
  host_.Changed(Change::State);
}

void StripSurface::OnClick(Point /*at*/, int clicks, PointerButton button) {
  // The strip has no sides to click: only the double click's full screen applies.
  if (button != PointerButton::Left || !HasList() || clicks != 2) return;
  if (host_.SettingsRecord().doubleClick == Quarlo::View::DoubleClickAction::FullScreen) {
    host_.ToggleFullScreen();
  }
}

// --- Fingers ---

bool StripSurface::PanBy(double dx, double dy) { return view_->ScrollBy(dx, dy); }

double StripSurface::PinchBase() const { return view_->StripZoom(); }

void StripSurface::PinchTo(double zoom, Point anchor) { view_->PinchStrip(zoom, anchor.y); }

void StripSurface::PinchEnded() { host_.Changed(Change::State); }

void StripSurface::Swiped(SwipeAxis axis, int direction) {
  // The strip has no pages to turn sideways; pushed on at its top or bottom, it has reached that end.
  if (axis == SwipeAxis::Vertical) host_.EndReached(direction > 0);
}

// --- Facts ---

SurfaceFacts StripSurface::Facts() const {
  SurfaceFacts facts;
  facts.showsPictures = true;
  facts.showsContent = true;
  facts.zoom = view_->EffectiveZoom();
  return facts;
}

void StripSurface::Describe(const std::string& name, const std::string& place) {
  DescribeView(*view_, name, place);
}

void StripSurface::FillState(ViewerState& state) const { state.stripZoom = view_->EffectiveZoom(); }

}  // namespace App
