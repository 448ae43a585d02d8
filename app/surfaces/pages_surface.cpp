// The pages: turning the position into pictures on screen, paging by spread, and what the pointer over the
// pictures means.

#include "app/surfaces/pages_surface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/open_book.h"
#include "app/surfaces/shown_view_support.h"
#include "app/surfaces/surface_host.h"
#include "app/viewer_state.h"
#include "app/window_defaults.h"
#include "core/pictures/picture_cache.h"
#include "core/settings/settings.h"
#include "core/sources/picture_list.h"
#include "core/text/strings.h"
#include "core/trace.h"
#include "views/page_layout.h"
#include "views/picture_view.h"
#include "views/view_appearance.h"
#include "widget/events.h"

namespace App {

using Quarlo::View::FitMode;
using Quarlo::View::LoadError;
using Quarlo::View::PicturePtr;
using Quarlo::View::Text;
using Quarlo::View::TextId;
using namespace Quarlo::Widget;

namespace {

// A fitted side that does not bound the preview (the other side does).
constexpr int32_t kUnboundedSide = std::numeric_limits<int32_t>::max();
constexpr uint8_t kShift = 1;
constexpr uint8_t kCtrl = 2;

bool Held(const WheelEvent& event, uint8_t modifier) { return (event.modifiers & modifier) != 0; }

// The detail line for the first picture that failed.
TextId FailureDetail(LoadError error) {
  switch (error) {
    case LoadError::CannotRead:
      return TextId::CannotRead;
    case LoadError::NoCodec:
      return TextId::NoCodec;
    case LoadError::TooLarge:
      return TextId::TooLarge;
    case LoadError::OutOfMemory:
      return TextId::OutOfMemory;
    case LoadError::Encrypted:
      return TextId::Encrypted;
    default:
      return TextId::Damaged;
  }
}

}  // namespace

std::unique_ptr<Widget> PagesSurface::Build() {
  auto view = std::make_unique<PictureView>();
  view->role = Role::Image;
  view->SetFitMode(host_.SettingsRecord().fitMode);
  // A pan or a zoom changes only the zoom text.
  view->SetOnChanged([this] { host_.Changed(Change::Zoom); });
  RouteViewInput(
      *view, host_, [this](const WheelEvent& event) { OnWheel(event); },
      [this](Point at, int clicks, PointerButton button) { OnClick(at, clicks, button); });
  fingers_ = std::make_unique<FingerGestures>(*view, static_cast<FingerTarget&>(*this));
  RouteViewGestures(*view, host_, *fingers_);
  view_ = view.get();
  return view;
}

void PagesSurface::Leave() { fingers_->StopGlide(); }

bool PagesSurface::HasList() const { return !host_.List().items.empty(); }

void PagesSurface::ListOpened(bool /*keepPlace*/) {
  failed_ = false;
  if (!HasList()) {
    view_->Clear();
    waiting_ = false;
    return;
  }
  view_->SetFitMode(host_.SettingsRecord().fitMode);
}

void PagesSurface::ApplySettings() {
  const Quarlo::View::Settings& settings = host_.SettingsRecord();
  view_->SetAppearance(AppearanceFromSettings(settings));
  view_->SetZoomLocked(settings.zoomLock);
}

// --- Position ---

// A page the book marks is known before it is decoded; any other is wide once its decode shows it is.
Pagination PagesSurface::CurrentPagination() const {
  const Quarlo::View::Settings& settings = host_.SettingsRecord();
  const Quarlo::View::PictureCache* cache = host_.Cache();
  const Quarlo::View::PictureList& list = host_.List();
  const OpenBook& book = host_.Book();
  return Paginate(settings.pageMode, list.items.size(), settings.coverAlone, settings.wideAlone,
                  [cache, &list, &book](size_t index) {
                    const PageShape marked = book.MarkedShape(list, index);
                    if (marked != PageShape::Plain) return marked;
                    const PicturePtr picture = cache ? cache->Get(index) : nullptr;
                    const bool wide = picture && picture->width > 0 &&
                                      IsWideRatio(static_cast<double>(picture->height) / picture->width);
                    return wide ? PageShape::Wide : PageShape::Plain;
                  });
}

bool PagesSurface::SpreadsSwapped() const {
  const Quarlo::View::Settings& settings = host_.SettingsRecord();
  return settings.pageMode == PageMode::TwoPages && host_.Book().RightToLeft(settings);
}

size_t PagesSurface::LandingFor(size_t index) const {
  const PageMode mode = host_.SettingsRecord().pageMode;
  return mode == PageMode::TwoPages ? LandingIndex(CurrentPagination(), index) : index;
}

void PagesSurface::GoTo(size_t index, bool startAtEnd) {
  fingers_->StopGlide();
  host_.SetCurrent(LandingFor(index));
  ShowCurrent(true, startAtEnd);
}

void PagesSurface::Page(int delta, bool startAtEnd) {
  if (!HasList()) return;
  const Pagination pages = CurrentPagination();
  const size_t current = host_.Current();
  const std::optional<size_t> target =
      delta > 0 ? ForwardTarget(pages, current) : BackwardTarget(pages, current);
  if (!target) {
    host_.EndReached(delta > 0);
  } else {
    host_.GoTo(*target, delta > 0 ? false : startAtEnd);
  }
}

size_t PagesSurface::HandOver() {
  view_->Clear();
  waiting_ = false;
  // The failure was told for these pages; the next layout shows the position its own way.
  if (failed_) {
    failed_ = false;
    host_.ClearMessage();
  }
  return host_.Current();
}

void PagesSurface::ShowAgain() {
  if (HasList()) ShowCurrent(true, pendingAtEnd_);
}

void PagesSurface::Repaginate() {
  // Only two pages pair pictures: the spread starts where the new pairing puts it.
  if (!HasList() || host_.SettingsRecord().pageMode != PageMode::TwoPages) return;
  host_.SetCurrent(LandingFor(host_.Current()));
  ShowCurrent(false, false);
}

void PagesSurface::AskForWanted() {
  Quarlo::View::PictureCache* cache = host_.Cache();
  if (!cache) return;
  const Pagination pagination = CurrentPagination();
  const Spread spread = SpreadOf(pagination, host_.Current());
  cache->SetWanted(WantedPictures(pagination, host_.Current()), spread.count, PreviewFor());
}

// The box a fitted picture of the spread is drawn within, in device pixels: the picture view's, or before
// the window is up the restored window's (known from the settings), which is a little larger. A page of
// two is never drawn larger than it would be alone. Pictures shown at a zoom of their own get no previews:
// they may be shown at full size at once.
Quarlo::View::PreviewBox PagesSurface::PreviewFor() const {
  const Quarlo::View::Settings& settings = host_.SettingsRecord();
  if (settings.zoomLock && view_->ZoomIsManual()) return {};
  const float scale = view_->ScaleFactor();
  Size box{view_->ActualSize().width * scale, view_->ActualSize().height * scale};
  if (box.width < 1 || box.height < 1) {
    const bool restored = settings.hasWindow && settings.windowWidth >= kMinRestoredWidth &&
                          settings.windowHeight >= kMinRestoredHeight;
    box = restored ? Size{float(settings.windowWidth), float(settings.windowHeight)} : kDefaultWindowSize;
  }
  const int32_t width = static_cast<int32_t>(std::ceil(box.width));
  const int32_t height = static_cast<int32_t>(std::ceil(box.height));
  switch (settings.fitMode) {
    case FitMode::Fit:
      return {width, height};
    case FitMode::FitWidth:
      return {width, kUnboundedSide};
    case FitMode::FitHeight:
      return {kUnboundedSide, height};
    case FitMode::Fill:
    case FitMode::ActualSize:
      break;
  }
  return {};
}

void PagesSurface::ShowCurrent(bool reset, bool startAtEnd) {
  if (!HasList()) return;
  AskForWanted();
  std::optional<std::vector<PicturePtr>> pictures = SpreadPictures();
  if (!pictures) {
    waiting_ = true;
    pendingReset_ = pendingReset_ || reset;
    pendingAtEnd_ = startAtEnd;
    view_->ShowLoadingAfterDelay();
    // Title, bottom bar and info panel name the picture being waited for, not the one before it, with
    // what is known so far.
    host_.Changed(Change::State);
    return;
  }
  waiting_ = false;
  const std::vector<size_t> shown = Present(std::move(*pictures), reset, startAtEnd);
  TraceShown(host_, failed_);
  if (host_.SettingsRecord().pageMode == PageMode::TwoPages && !shown.empty()) TraceSpread(shown);
}

// "spread " and the names of the pages on screen from left to right, joined by " | ".
void PagesSurface::TraceSpread(const std::vector<size_t>& shown) const {
  std::string line = "spread ";
  for (size_t i = 0; i < shown.size(); ++i) {
    line += (i == 0 ? "" : " | ") + Quarlo::View::ShownNameOf(host_.List(), shown[i]);
  }
  Quarlo::View::Trace(line);
}

std::optional<std::vector<PicturePtr>> PagesSurface::SpreadPictures() const {
  const Quarlo::View::PictureCache* cache = host_.Cache();
  if (!cache) return std::nullopt;
  const Spread spread = SpreadOf(CurrentPagination(), host_.Current());
  std::vector<PicturePtr> pictures;
  for (size_t i = spread.first; i < spread.first + spread.count; ++i) {
    PicturePtr picture = cache->Get(i);
    if (!picture) return std::nullopt;
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

std::vector<size_t> PagesSurface::Present(std::vector<PicturePtr> pictures, bool reset, bool startAtEnd) {
  const Quarlo::View::Settings& settings = host_.SettingsRecord();
  const size_t first = SpreadOf(CurrentPagination(), host_.Current()).first;
  std::vector<PicturePtr> kept;
  std::vector<size_t> shown;
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (!Quarlo::View::IsShowable(pictures[i].get())) continue;
    kept.push_back(pictures[i]);
    shown.push_back(first + i);
  }
  // Right to left, the spread's first page is on the right, and a spread wider than the window opens there.
  const bool fromRight = SpreadsSwapped();
  if (fromRight) {
    std::reverse(kept.begin(), kept.end());
    std::reverse(shown.begin(), shown.end());
  }
  if (kept.empty()) {
    view_->Clear();
    failed_ = true;
    host_.ShowMessage(Text(TextId::CannotShow), Text(FailureDetail(pictures.front()->error)));
  } else {
    if (failed_) {
      failed_ = false;
      host_.ClearMessage();
    }
    view_->SetPages(std::move(kept), static_cast<float>(settings.pageGap),
                    {.reset = reset, .atEnd = startAtEnd, .fromRight = fromRight});
  }
  pendingReset_ = false;
  pendingAtEnd_ = false;
  host_.Changed(Change::State);
  return shown;
}

void PagesSurface::PicturesDecoded(const std::vector<size_t>& indexes) {
  if (!HasList()) return;
  if (waiting_) {
    ShowCurrent(pendingReset_, pendingAtEnd_);
  } else if (!failed_ && ShowsAnyOf(indexes)) {
    // A full picture replaced the preview on screen: drawn in its place with the zoom, position and turn
    // kept, so the change shows only as sharper pixels; the position did not change, so no show line.
    if (std::optional<std::vector<PicturePtr>> pictures = SpreadPictures())
      Present(std::move(*pictures), false, false);
  }
}

bool PagesSurface::ShowsAnyOf(const std::vector<size_t>& indexes) const {
  const Spread spread = SpreadOf(CurrentPagination(), host_.Current());
  return std::any_of(indexes.begin(), indexes.end(), [&](size_t index) {
    return index >= spread.first && index < spread.first + spread.count;
  });
}

// --- Commands and input ---

bool PagesSurface::Run(CommandId id) {
  fingers_->StopGlide();
  if (RunZoomCommand(id, *view_, host_)) return true;
  const bool open = HasList();
  switch (id) {
    case CommandId::RotateRight:
    case CommandId::RotateLeft:
      if (open) view_->Rotate(id == CommandId::RotateRight ? +1 : -1);
      break;
    case CommandId::FlipHorizontal:
    case CommandId::FlipVertical:
      if (open) view_->Flip(id == CommandId::FlipHorizontal ? FlipAxis::Horizontal : FlipAxis::Vertical);
      break;
    case CommandId::PlayPause:
      if (view_->HasAnimation()) {
        view_->SetAnimationPaused(!view_->IsAnimationPaused());
        Quarlo::View::Trace(view_->IsAnimationPaused() ? "animation paused" : "animation playing");
      }
      break;
    default:
      return false;
  }
  host_.Changed(Change::State);
  return true;
}

void PagesSurface::ScrollBy(double dy) {
  fingers_->StopGlide();
  view_->ScrollBy(0, dy);
}

void PagesSurface::OnWheel(const WheelEvent& event) {
  fingers_->StopGlide();
  const Quarlo::View::Settings& settings = host_.SettingsRecord();
  const double dx = -event.deltaX * kWheelNotchStep;
  const double dy = -event.deltaY * kWheelNotchStep;
  if (Held(event, kCtrl) || settings.wheel == Quarlo::View::WheelAction::Zoom) {
    view_->StepZoom(event.deltaY > 0 ? +1 : -1, event.position);
  } else if (Held(event, kShift)) {
    view_->ScrollBy(dy, 0);
  } else if (settings.wheel == Quarlo::View::WheelAction::Scroll) {
    view_->ScrollBy(dx, dy);
  } else if (view_->CanPanY() && view_->ScrollBy(0, dy)) {
    wheelTotal_.Reset();
  } else if (const std::optional<int> direction = wheelTotal_.Add(event.deltaY)) {
    // Paging back opens the previous picture at its far end, as if scrolled up into it.
    Page(*direction, *direction < 0);
  }
  // A zoom by the wheel is a manual zoom: the tool bar's fit modes are no longer checked.
  host_.Changed(Change::State);
}

void PagesSurface::OnClick(Point at, int clicks, PointerButton button) {
  if (button != PointerButton::Left || !HasList()) return;
  const Quarlo::View::Settings& settings = host_.SettingsRecord();
  if (settings.clickSides) {
    const ClickZone zone = ZoneOf(at.x, view_->ActualSize().width);
    if (zone != ClickZone::Middle) {
      Page((zone == ClickZone::Right) != SpreadsSwapped() ? +1 : -1, false);
      return;
    }
  }
  if (clicks != 2) return;
  switch (settings.doubleClick) {
    case Quarlo::View::DoubleClickAction::FullScreen:
      host_.ToggleFullScreen();
      break;
    case Quarlo::View::DoubleClickAction::FitOrActualSize:
      view_->ToggleFitAndActualSize(at);
      host_.Changed(Change::State);
      break;
    case Quarlo::View::DoubleClickAction::Nothing:
      break;
  }
}

// --- Fingers ---

bool PagesSurface::PanBy(double dx, double dy) { return view_->ScrollBy(dx, dy); }

double PagesSurface::PinchBase() const { return view_->Zoom(); }

void PagesSurface::PinchTo(double zoom, Point anchor) {
  view_->SetQuickFrames(true);
  view_->SetZoom(zoom, anchor);
  // A pinched zoom is a manual zoom: the tool bar's fit modes are no longer checked.
  host_.Changed(Change::State);
}

void PagesSurface::PinchEnded() {
  view_->SetQuickFrames(false);
  host_.Changed(Change::State);
}

void PagesSurface::Swiped(SwipeAxis axis, int direction) {
  if (axis == SwipeAxis::Vertical) {
    // As the wheel: back opens the previous picture at its far end, as if scrolled up into it.
    Page(direction, direction < 0);
  } else {
    // The next page lies to the right in left-to-right reading, to the left in right-to-left reading.
    Page(SpreadsSwapped() ? -direction : direction, false);
  }
}

// --- Facts ---

SurfaceFacts PagesSurface::Facts() const {
  SurfaceFacts facts;
  facts.showsPictures = true;
  facts.sidePaging = true;
  facts.showsContent = view_->ShowsContent();
  facts.zoom = view_->Zoom();
  facts.zoomManual = view_->ZoomIsManual();
  facts.turnable = true;
  facts.animated = view_->HasAnimation();
  facts.waiting = waiting_;
  if (HasList()) facts.shownPictures = SpreadOf(CurrentPagination(), host_.Current()).count;
  return facts;
}

void PagesSurface::Describe(const std::string& name, const std::string& place) {
  DescribeView(*view_, name, place);
}

void PagesSurface::FillState(ViewerState& state) const {
  state.pages = view_->Pages();
  state.zoom = view_->Zoom();
  state.fitMode = view_->Mode();
  state.zoomManual = view_->ZoomIsManual();
  state.rotatedSize = view_->RotatedSize();
  state.canPanY = view_->CanPanY();
  state.panY = view_->Model().PanY();
  state.loadingShown = view_->IsLoadingShown();
}

}  // namespace App
