/*
 * Shows the current spread's decoded pictures, placed by LayOutPages and mapped to the view
 * through the zoom model zoom_. It also animates multi-frame pictures and zoom changes. SetPages
 * keeps only the showable pictures, lays them out and hands the content size to zoom_. Each
 * command changes zoom_, then repaints and calls Changed. Paint fills the background, then draws
 * the delayed loading text, the checkerboards and the pages through ShownTransform, which blends
 * toward zoom_'s transform while a zoom animation runs. The frame clock, the loading delay and the
 * zoom animation are host timers or animator entries, and their ids go back to 0 once cancelled or
 * lost.
 */
#include "views/picture_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/launch_timeline.h"
#include "core/text/strings.h"
#include "widget/animator.h"
#include "widget/host.h"
#include "widget/theme.h"

namespace App {

using Quarlo::View::TextId;
using Quarlo::Widget::Canvas;
using Quarlo::Widget::Color;
using Quarlo::Widget::CursorKind;
using Quarlo::Widget::Interpolation;
using Quarlo::Widget::Matrix;
using Quarlo::Widget::Point;
using Quarlo::Widget::PointerEvent;
using Quarlo::Widget::Rect;
using Quarlo::Widget::Size;
using Quarlo::Widget::TextLayout;

namespace {

// A frame whose remaining time is within this of zero is due.
constexpr double kFrameDueEpsilon = 1e-6;
constexpr float kLoadingTextSize = 16;
constexpr Color kLoadingOnDark = Color::FromBytes(200, 200, 200);
constexpr Color kLoadingOnLight = Color::FromBytes(80, 80, 80);

Matrix ToCanvas(const ViewMatrix& m) {
  return Matrix{static_cast<float>(m.m11), static_cast<float>(m.m12), static_cast<float>(m.m21),
                static_cast<float>(m.m22), static_cast<float>(m.dx),  static_cast<float>(m.dy)};
}

Rect PlacementRect(const PagePlacement& placement) {
  return Rect{placement.x, placement.y, placement.width, placement.height};
}

}  // namespace

// The animator entry and the timers capture this, so they are ended before the view goes.
PictureView::~PictureView() {
  StopZoomAnimation();
  StopAnimation();
  CancelLoading();
}

// --- Widget ---

CursorKind PictureView::Cursor() const {
  // A drag in progress shows the move cursor; otherwise a hand appears whenever the content can
  // pan either way.
  if (press_.Dragging()) return CursorKind::SizeAll;
  return CanPanX() || CanPanY() ? CursorKind::Hand : CursorKind::Arrow;
}

bool PictureView::OnPointerMove(const PointerEvent& event) {
  if (!press_.LeftPressed()) return false;
  const Point at = event.position;
  // A picture that cannot pan never starts a drag, so the release still counts as a click.
  if (!press_.Dragging() && press_.BeyondThreshold(at) && (CanPanX() || CanPanY())) press_.StartDrag();
  // Scrolls by the pointer's motion since the last event, with the sign reversed.
  if (press_.Dragging() && !pages_.empty()) ScrollBy(press_.Last().x - at.x, press_.Last().y - at.y);
  // The last position is updated on every move, dragging or not, so each scroll step covers only
  // the newest motion.
  press_.Moved(at);
  return true;
}

void PictureView::ArrangeOverride(Size final) {
  Widget::ArrangeOverride(final);
  // zoom_ reports whether the new viewport changed the view, and only then does the view repaint.
  if (zoom_.ViewportResized(final)) {
    Repaint();
    Changed();
  }
}

void PictureView::OnScaleChanged() {
  zoom_.SetDpiScale(ScaleFactor());
  // The cached loading text is dropped so that it is laid out again at the new scale.
  loadingText_ = TextLayout();
  Repaint();
  Changed();
}

void PictureView::OnAttached() {
  zoom_.SetDpiScale(ScaleFactor());
  // The clock needs a host for its timer, so attaching is where a pending animation begins.
  StartAnimation();
}

void PictureView::OnDetached() {
  StopZoomAnimation();
  // The host dropped this widget's timers with it.
  animationTimer_ = 0;
  loadingTimer_ = 0;
}

// --- Pages ---

void PictureView::SetPages(std::vector<PicturePtr> pages, float gap, ContentEntry entry) {
  // The new pages replace any running zoom animation and any pending loading text.
  StopZoomAnimation();
  CancelLoading();
  loadingShown_ = false;
  pages_.clear();
  for (PicturePtr& picture : pages) {
    // Pictures that IsShowable rejects are dropped before layout, so placements_ indexes only
    // pages_.
    if (Quarlo::View::IsShowable(picture.get())) pages_.push_back(std::move(picture));
  }
  std::vector<Size> sizes;
  for (const PicturePtr& picture : pages_) {
    sizes.push_back(Size{static_cast<float>(picture->width), static_cast<float>(picture->height)});
  }
  const PageLayout layout = LayOutPages(sizes, gap);
  placements_ = layout.placements;
  // Bitmaps for tiles of pages no longer shown are freed, while those of pages still shown are
  // kept.
  tileBitmaps_.KeepOnly(pages_);
  // The clock is stopped before frameIndex_ is resized and restarted afterwards. It is rebuilt for
  // the new pages, each starting at its first frame.
  StopAnimation();
  frameIndex_.assign(pages_.size(), 0);
  zoom_.SetContent(layout.content, entry);
  StartAnimation();
  Repaint();
  Changed();
}

void PictureView::Clear() {
  CancelLoading();
  loadingShown_ = false;
  DropPages();
  Repaint();
  Changed();
}

void PictureView::DropPages() {
  StopZoomAnimation();
  StopAnimation();
  pages_.clear();
  placements_.clear();
  frameIndex_.clear();
  tileBitmaps_.Clear();
  // The content is emptied without a reset, and the current fromRight setting is kept.
  zoom_.SetContent(Size{}, {.reset = false, .atEnd = false, .fromRight = zoom_.StartsFromRight()});
}

void PictureView::ShowLoadingAfterDelay() {
  // Does nothing if the text is already up or its timer is still waiting. IsLoadingPending asks
  // the host, because the host may have dropped the timer.
  if (loadingShown_ || IsLoadingPending()) return;
  loadingTimer_ = StartTimer(
      kLoadingDelaySeconds, [this] { LoadingDue(); }, false);
}

bool PictureView::IsLoadingPending() const {
  return loadingTimer_ != 0 && GetHost() != nullptr && GetHost()->HasTimer(loadingTimer_);
}

void PictureView::CancelLoading() {
  if (loadingTimer_ != 0) CancelTimer(loadingTimer_);
  loadingTimer_ = 0;
}

void PictureView::LoadingDue() {
  loadingTimer_ = 0;
  // When the timer fires, loadingPermission_ can refuse the text, and then nothing changes.
  if (loadingPermission_ && !loadingPermission_()) return;
  // The old pages are dropped, so only the loading text is painted.
  DropPages();
  loadingShown_ = true;
  loadingText_ = TextLayout();  // laid out again in the language of the moment
  Repaint();
  Changed();
}

// --- Appearance and commands ---

void PictureView::SetAppearance(const ViewAppearance& appearance) {
  // Every command applies the settings again; a repaint for nothing costs a held key its pace.
  if (appearance == appearance_) return;
  appearance_ = appearance;
  Repaint();
}

void PictureView::SetFitMode(FitMode mode) {
  zoom_.SetFitMode(mode);
  Repaint();
  Changed();
}

void PictureView::Rotate(int step) {
  StopZoomAnimation();
  zoom_.Rotate(step);
  Repaint();
  Changed();
}

void PictureView::Flip(FlipAxis axis) {
  if (axis == FlipAxis::Horizontal) {
    zoom_.FlipHorizontal();
  } else {
    zoom_.FlipVertical();
  }
  Repaint();
  Changed();
}

bool PictureView::ZoomStep(int direction, std::optional<Point> anchor) {
  if (!zoom_.ZoomStep(direction, anchor)) return false;
  Repaint();
  Changed();
  return true;
}

bool PictureView::SetZoom(double zoom, std::optional<Point> anchor) {
  if (!zoom_.SetZoom(zoom, anchor)) return false;
  Repaint();
  Changed();
  return true;
}

bool PictureView::ScrollBy(double dx, double dy) {
  if (!zoom_.ScrollBy(dx, dy)) return false;
  Repaint();
  Changed();
  return true;
}

void PictureView::ToggleFitAndActualSize(Point anchor) {
  if (!zoom_.HasContent()) return;
  // The transform shown before the change is where the animation starts.
  const ViewMatrix before = ShownTransform();
  zoom_.ToggleFitAndActualSize(anchor);
  AnimateZoomFrom(before);
  Repaint();
  Changed();
}

void PictureView::SetFit(FitMode mode) {
  const ViewMatrix before = ShownTransform();
  SetFitMode(mode);
  AnimateZoomFrom(before);
}

bool PictureView::StepZoom(int direction, std::optional<Point> anchor) {
  const ViewMatrix before = ShownTransform();
  // Only a zoom step that actually changed something animates.
  if (!ZoomStep(direction, anchor)) return false;
  AnimateZoomFrom(before);
  return true;
}

// --- Zoom animation ---

void PictureView::AnimateZoomFrom(const ViewMatrix& before) {
  // A zoom command that arrives during a running animation jumps straight to the new transform
  // rather than starting another animation.
  const bool moving = zoomAnimation_ != 0;
  StopZoomAnimation();
  Quarlo::Widget::Host* host = GetHost();
  // Without a host, without content, or with animations off, the change shows at once.
  if (moving || host == nullptr || !zoom_.HasContent() || !Quarlo::Widget::AnimationsEnabled()) return;
  zoomFrom_ = before;
  zoomProgress_ = 0;
  // The animator is kept so that StopZoomAnimation can cancel without asking the host.
  zoomAnimator_ = &host->GetAnimator();
  zoomAnimation_ = zoomAnimator_->Start(
      0, 1, kZoomAnimationSeconds, Quarlo::Widget::Easing::EaseOutCubic,
      [this](float progress) {
        zoomProgress_ = progress;
        Repaint();
      },
      [this] {
        zoomAnimation_ = 0;
        // With the id at 0, ShownTransform returns zoom_'s transform unchanged.
        zoomProgress_ = 1;
        // The last frame at full quality.
        Repaint();
      });
}

void PictureView::StopZoomAnimation() {
  if (zoomAnimation_ != 0 && zoomAnimator_ != nullptr) zoomAnimator_->Cancel(zoomAnimation_);
  zoomAnimation_ = 0;
  // Progress 1 marks that no zoom change is under way.
  zoomProgress_ = 1;
}

ViewMatrix PictureView::ShownTransform() const {
  const ViewMatrix to = zoom_.ViewTransform();
  if (zoomAnimation_ == 0) return to;
  // Both transforms map the anchor to the same place, and so does every blend of them.
  const auto blend = [t = double(zoomProgress_)](double a, double b) { return a + (b - a) * t; };
  // Each entry moves linearly with progress: at 0.5, an m11 going from 1 to 2 reads 1.5.
  ViewMatrix m;
  m.m11 = blend(zoomFrom_.m11, to.m11);
  m.m12 = blend(zoomFrom_.m12, to.m12);
  m.m21 = blend(zoomFrom_.m21, to.m21);
  m.m22 = blend(zoomFrom_.m22, to.m22);
  m.dx = blend(zoomFrom_.dx, to.dx);
  m.dy = blend(zoomFrom_.dy, to.dy);
  return m;
}

Size PictureView::RotatedSize() const {
  return Size{static_cast<float>(zoom_.RotatedWidth()), static_cast<float>(zoom_.RotatedHeight())};
}

// --- Animation ---

bool PictureView::HasAnimation() const {
  // A page with two or more frames makes the view animated.
  return std::any_of(pages_.begin(), pages_.end(), [](const PicturePtr& p) { return p->frames.size() > 1; });
}

void PictureView::SetAnimationPaused(bool paused) {
  animationPaused_ = paused;
  // Restarting rebuilds the clock; while paused, StartAnimation returns at once.
  StopAnimation();
  StartAnimation();
}

double PictureView::DisplaySeconds(size_t page, size_t frame) const {
  const std::vector<Quarlo::View::PictureFrame>& frames = pages_[page]->frames;
  // The modulo keeps the frame index inside the list, and short delays are raised to
  // kMinFrameSeconds; a 0 ms frame shows for kMinFrameSeconds.
  return std::max(frames[frame % frames.size()].delayMs / 1000.0, kMinFrameSeconds);
}

void PictureView::StartAnimation() {
  // The timer lives in the host, so a host is required, and a timer already running is left alone.
  if (animationPaused_ || pages_.empty() || animationTimer_ != 0 || GetHost() == nullptr) return;
  auto clock = std::make_shared<AnimationClock>();
  clock->remaining.assign(pages_.size(), 0);
  double interval = 0;
  for (size_t page = 0; page < pages_.size(); ++page) {
    if (pages_[page]->frames.size() < 2) continue;
    clock->remaining[page] = DisplaySeconds(page, frameIndex_[page]);
    // The tick is the shortest current delay among animated pages. For example, delays of 0.1 s
    // and 0.04 s tick every 0.04 s. An interval of 0 means no page has frames to step through.
    interval = interval == 0 ? clock->remaining[page] : std::min(interval, clock->remaining[page]);
  }
  if (interval == 0) return;
  clock->tickSeconds = std::max(kMinFrameSeconds, interval);
  animationTimer_ = StartTimer(
      clock->tickSeconds, [this, clock] { Tick(*clock); }, true);
}

void PictureView::StopAnimation() {
  if (animationTimer_ != 0) CancelTimer(animationTimer_);
  animationTimer_ = 0;
}

void PictureView::Tick(AnimationClock& clock) {
  // A view nobody sees (under the image list, in a hidden frame) keeps no clock running and draws
  // nothing; its next paint starts the clock again.
  if (!IsVisibleInTree()) {
    StopAnimation();
    stoppedHidden_ = true;
    return;
  }
  bool changed = false;
  for (size_t page = 0; page < pages_.size() && page < clock.remaining.size(); ++page) {
    const size_t count = pages_[page]->frames.size();
    if (count < 2) continue;
    // Each tick subtracts the tick length. With 0.04 s ticks, a 0.1 s frame advances on the third
    // tick, at 0.12 s.
    clock.remaining[page] -= clock.tickSeconds;
    if (clock.remaining[page] > kFrameDueEpsilon) continue;
    // After the last frame the page wraps to frame 0.
    frameIndex_[page] = (frameIndex_[page] + 1) % count;
    clock.remaining[page] = DisplaySeconds(page, frameIndex_[page]);
    changed = true;
  }
  // Repaints only when some page moved to a new frame.
  if (changed) Repaint();
}

// Hiding the view drops its timers in the host; when it is painted again, a clock that should be
// running starts afresh.
void PictureView::ReviveLostTimers() {
  // A timer id the host no longer holds was dropped while the view was hidden. Clearing it lets
  // StartAnimation make a new one.
  if (animationTimer_ != 0 && !GetHost()->HasTimer(animationTimer_)) {
    animationTimer_ = 0;
    StartAnimation();
  }
  // The flag is cleared as it is read, so the clock stopped by Tick restarts once.
  if (std::exchange(stoppedHidden_, false)) StartAnimation();
}

void PictureView::SetQuickFrames(bool quick) {
  if (quick == quickFrames_) return;
  quickFrames_ = quick;
  // quickFrames_ makes PaintPages use linear interpolation in place of the zoom-based choice.
  Repaint();
}

// --- Painting ---

void PictureView::Paint(Canvas& canvas) {
  // ReviveLostTimers calls GetHost without checking, so it runs only with a host.
  if (GetHost() != nullptr) ReviveLostTimers();
  MarkPaintForLaunch();
  const Size size = ActualSize();
  const Color background = BackgroundColorOf(appearance_, GetTheme());
  const bool dark = IsDarkColor(background);
  // The whole view is filled first; everything else is drawn over it.
  canvas.FillRect(Rect{0, 0, size.width, size.height}, background);
  if (loadingShown_) PaintLoading(canvas, dark);
  if (pages_.empty()) return;
  // Checkerboards come before the pages so that they show through transparent pixels.
  if (appearance_.checkerboard) PaintCheckerboards(canvas, dark);
  PaintPages(canvas);
}

void PictureView::MarkPaintForLaunch() const {
  using Quarlo::View::LaunchMark;
  Quarlo::View::MarkLaunch(LaunchMark::FirstPaint);
  if (pages_.empty()) return;
  // A spread counts as full only when none of its pages is a preview.
  const bool full =
      std::none_of(pages_.begin(), pages_.end(), [](const PicturePtr& page) { return page->preview; });
  Quarlo::View::MarkLaunch(full ? LaunchMark::FullPicturePainted : LaunchMark::PreviewPainted);
}

void PictureView::PaintCheckerboards(Canvas& canvas, bool dark) {
  const ViewMatrix transform = ShownTransform();
  const Size size = ActualSize();
  for (const PagePlacement& placement : placements_) {
    if (!pages_[placement.page]->hasTransparency) continue;
    const Rect shown = transform.MapRect(PlacementRect(placement));
    // Clipped to the view, so only the part on screen is filled.
    FillCheckerboard(canvas, Intersection(shown, Rect{0, 0, size.width, size.height}), dark);
  }
}

void PictureView::PaintPages(Canvas& canvas) {
  const ViewMatrix transform = ShownTransform();
  const Size size = ActualSize();
  // While zooming, the visible region is the view mapped back through the blended transform,
  // because zoom_'s VisibleContent follows the target transform.
  const Rect visible =
      IsZoomAnimating() ? transform.MapRectBack(Rect{0, 0, size.width, size.height}) : zoom_.VisibleContent();
  // Placements are in content pixels, and the pushed transform maps them into the view.
  canvas.PushTransform(ToCanvas(transform));
  for (const PagePlacement& placement : placements_) {
    const LoadedPicture& picture = *pages_[placement.page];
    // The frame index is clamped to the page's last frame.
    const size_t frame = std::min(frameIndex_[placement.page], picture.frames.size() - 1);
    const Interpolation interpolation =
        quickFrames_ ? Interpolation::Linear
                     : InterpolationFor(placement.scale * zoom_.Zoom(), appearance_.smooth);
    DrawPictureFrame(canvas, tileBitmaps_, picture, frame, PlacementRect(placement), visible, interpolation);
  }
  canvas.PopTransform();
}

void PictureView::PaintLoading(Canvas& canvas, bool dark) {
  // The layout is made on first paint and kept until the scale changes or LoadingDue drops it.
  if (!loadingText_) {
    loadingText_ = TextLayout::Create(Quarlo::View::Text(TextId::Loading),
                                      Quarlo::Widget::TextStyle{"", kLoadingTextSize},
                                      Size{Quarlo::Widget::kUnbounded, Quarlo::Widget::kUnbounded}, {});
  }
  const Size size = ActualSize();
  const Size text = loadingText_.Metrics();
  // The text is centred in the view.
  canvas.DrawText(loadingText_, Point{(size.width - text.width) / 2, (size.height - text.height) / 2},
                  dark ? kLoadingOnDark : kLoadingOnLight);
}

}  // namespace App
