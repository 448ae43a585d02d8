/*
 * Shows pictures stacked in one column. Layout tops, heights and scrollY_ are in strip units,
 * while scrollX_ is in DIPs. The sources feed LayOutStrip, and the width mode and zoom give
 * StripScale and UnitScale, which turn strip units into DIPs. Each change of scroll, zoom, width
 * mode or layout clamps the scroll, repaints and calls Changed. Painting draws the visible
 * pictures or placeholders and drops tile bitmaps outside the wanted range.
 */
#include "views/webtoon_view.h"

#include <algorithm>
#include <cmath>

#include "views/page_layout.h"
#include "widget/theme.h"

namespace App {

using Quarlo::Widget::Canvas;
using Quarlo::Widget::Color;
using Quarlo::Widget::CursorKind;
using Quarlo::Widget::Point;
using Quarlo::Widget::PointerEvent;
using Quarlo::Widget::Rect;
using Quarlo::Widget::Size;

namespace {

// All divisions by the scale use at least this.
constexpr double kMinUnitScale = 0.0001;
// Smallest scroll change that counts as a move.
constexpr double kMoveEpsilon = 1e-6;
// The focus picture is the one this far down the window.
constexpr double kFocusFraction = 1.0 / 3.0;
// Placeholders for pictures not decoded yet, and the error glyph over failed ones.
constexpr Color kPlaceholderOnDark = Color::FromBytes(43, 43, 43);
constexpr Color kPlaceholderOnLight = Color::FromBytes(232, 232, 232);
constexpr Color kGlyphOnDark = Color::FromBytes(154, 154, 154);
constexpr Color kGlyphOnLight = Color::FromBytes(112, 112, 112);

// A tolerance is used so that rounding from dividing by the scale does not count as a move; a
// change of 1e-7 reports false.
bool Moved(double before, double after) { return std::fabs(after - before) > kMoveEpsilon; }

}  // namespace

// --- Widget ---

CursorKind WebtoonView::Cursor() const { return press_.Dragging() ? CursorKind::SizeAll : CursorKind::Hand; }

bool WebtoonView::OnPointerMove(const PointerEvent& event) {
  if (!press_.LeftPressed()) return false;
  const Point at = event.position;
  // The strip can always be dragged; only the first few DIPs of a press are taken as a click.
  if (!press_.Dragging() && press_.BeyondThreshold(at)) press_.StartDrag();
  // Content follows the pointer: a move from y 100 to 110 gives dy = -10, scrolling toward the
  // top.
  if (press_.Dragging()) ScrollBy(press_.Last().x - at.x, press_.Last().y - at.y);
  press_.Moved(at);
  return true;
}

void WebtoonView::ArrangeOverride(Size final) {
  Widget::ArrangeOverride(final);
  // The size is compared before it is stored, so repaint and Changed happen only on a resize,
  // while clamping and the width check run on every arrange.
  const bool resized = final != viewport_;
  viewport_ = final;
  ClampScroll();
  UpdateNaturalWidth();
  if (resized) {
    InvalidateVisual();
    Changed();
  }
}

// --- Operations ---

void WebtoonView::SetSources(CountSource count, PictureSource picture, RatioSource ratio) {
  countSource_ = std::move(count);
  pictureSource_ = std::move(picture);
  ratioSource_ = std::move(ratio);
  ResetStrip();
}

void WebtoonView::ResetStrip() {
  ResetPosition();
  Relayout();
}

void WebtoonView::ResetPosition() {
  zoom_ = 1.0;
  scrollY_ = scrollX_ = 0;
  naturalWidth_ = 0;
  // A zero natural width makes UpdateNaturalWidth measure again from the new strip's focus
  // picture.
  tileBitmaps_.Clear();
}

void WebtoonView::Relayout() {
  const size_t count = countSource_ ? countSource_() : 0;
  // The anchor is read from the old layout before LayOutStrip replaces it.
  const bool anchored = !layout_.Empty();
  const size_t anchor = layout_.IndexAt(scrollY_);
  // Example: the anchor's old top is 1000 with height 400 and scrollY_ is 1100, giving a fraction
  // of 0.25; if the picture becomes height 600 at top 1200, scrollY_ becomes 1350.
  const double fraction = anchored && layout_.heights[anchor] > 0
                              ? (scrollY_ - layout_.tops[anchor]) / layout_.heights[anchor]
                              : 0;
  layout_ = LayOutStrip(count, ratioSource_, gap_);
  // The same point of the same picture stays at the top edge while other pictures change size.
  if (anchored && anchor < layout_.Count())
    scrollY_ = fraction * layout_.heights[anchor] + layout_.tops[anchor];
  ClampScroll();
  UpdateNaturalWidth();
  InvalidateVisual();
  Changed();
}

void WebtoonView::SetGap(float gap) {
  // Every command applies the settings again; a relayout for nothing costs a held key its pace.
  if (gap == gap_) return;
  gap_ = gap;
  Relayout();
}

void WebtoonView::SetAppearance(const ViewAppearance& appearance) {
  if (appearance == appearance_) return;
  appearance_ = appearance;
  InvalidateVisual();
}

void WebtoonView::SetWidthMode(FitMode mode) {
  // The scale is taken before the mode and zoom change so KeepCentre can hold the middle row in
  // place.
  const double before = UnitScale();
  zoom_ = 1.0;
  widthMode_ = mode;
  scrollX_ = 0;
  KeepCentre(before);
  ClampScroll();
  InvalidateVisual();
  Changed();
}

void WebtoonView::ZoomStrip(int direction) {
  const double zoom = zoom_ * (direction > 0 ? kStripZoomIn : kStripZoomOut);
  const double width = kStripUnitWidth * StripScale() * zoom;
  // A step that would make the strip narrower than kMinStripWidth or wider than
  // kMaxStripWidthInWindows window widths is dropped; a zero-width viewport counts as 1.
  if (width < kMinStripWidth || width > kMaxStripWidthInWindows * std::max(ViewportWidth(), 1.0f)) return;
  const double before = UnitScale();
  zoom_ = zoom;
  KeepCentre(before);
  ClampScroll();
  InvalidateVisual();
  Changed();
}

void WebtoonView::PinchStrip(double zoom, double anchorY) {
  const double unitWidth = kStripUnitWidth * StripScale();
  const double narrowest = kMinStripWidth / unitWidth;
  // The upper bound is raised to at least the lower one because std::clamp needs lo <= hi, which a
  // tiny window could break.
  const double widest =
      std::max(kMaxStripWidthInWindows * std::max(ViewportWidth(), 1.0f) / unitWidth, narrowest);
  // A non-finite zoom falls back to the current zoom, which then returns unchanged.
  const double clamped = std::clamp(std::isfinite(zoom) ? zoom : zoom_, narrowest, widest);
  if (clamped == zoom_) return;
  const double before = UnitScale();
  zoom_ = clamped;
  KeepRow(before, anchorY);
  ClampScroll();
  InvalidateVisual();
  Changed();
}

bool WebtoonView::ScrollBy(double dx, double dy) {
  const double y = scrollY_, x = scrollX_;
  // Only dy is divided by the scale, because scrollY_ is in strip units and scrollX_ in DIPs.
  scrollY_ += dy / UnitScale();
  scrollX_ += dx;
  ClampScroll();
  // Returns false when clamping undoes the move, for example when scrolling up at the top.
  if (!Moved(y, scrollY_) && !Moved(x, scrollX_)) return false;
  InvalidateVisual();
  Changed();
  return true;
}

void WebtoonView::ScrollToIndex(size_t index, bool alignBottom) {
  if (index >= Count()) return;
  // With alignBottom the picture's bottom meets the view's bottom; for a picture shorter than the
  // view this can go negative, and ClampScroll lifts it to 0.
  scrollY_ = alignBottom ? layout_.tops[index] + layout_.heights[index] - ViewportHeight() / UnitScale()
                         : layout_.tops[index];
  ClampScroll();
  UpdateNaturalWidth();
  InvalidateVisual();
  Changed();
}

// --- Geometry ---

double WebtoonView::StripScale() const {
  const double window = std::max(ViewportWidth(), 1.0f);
  const bool known = naturalWidth_ > 0;
  switch (widthMode_) {
    case FitMode::Fit:
    case FitMode::FitHeight:
      // Fit and FitHeight use the natural width capped by the window: a natural 800 in a 1200
      // window gives 800 / kStripUnitWidth. Before the width is known they fill the window.
      return (known ? std::min(naturalWidth_, window) : window) / kStripUnitWidth;
    case FitMode::ActualSize:
      return (known ? naturalWidth_ : window) / kStripUnitWidth;
    case FitMode::Fill:
    case FitMode::FitWidth:
      break;
  }
  // Fill, FitWidth and any other mode fill the window width.
  return window / kStripUnitWidth;
}

double WebtoonView::UnitScale() const { return std::max(StripScale() * zoom_, kMinUnitScale); }

void WebtoonView::KeepCentre(double oldScale) { KeepRow(oldScale, ViewportHeight() / 2.0); }

// Keeps the strip row at DIP offset y in place: with y = 300, an old scale of 2 and a new one of
// 3, scrollY_ grows by 150 - 100 = 50.
void WebtoonView::KeepRow(double oldScale, double y) { scrollY_ += y / oldScale - y / UnitScale(); }

void WebtoonView::ClampScroll() {
  // When the strip is shorter than the view, maxY is negative and the scroll is held at 0.
  const double maxY = layout_.totalHeight - ViewportHeight() / UnitScale();
  scrollY_ = !std::isfinite(scrollY_) || scrollY_ < 0 ? 0 : std::min(scrollY_, std::max(maxY, 0.0));
  const double width = StripWidth();
  // A strip no wider than the view has no horizontal scroll; Paint centres it instead.
  scrollX_ = ViewportWidth() >= width || !std::isfinite(scrollX_)
                 ? 0
                 : std::clamp(scrollX_, 0.0, width - ViewportWidth());
}

void WebtoonView::UpdateNaturalWidth() {
  // The width is measured once per reset; if the focus picture is not showable yet it stays 0 and
  // a later arrange or relayout tries again.
  if (naturalWidth_ != 0 || !pictureSource_ || layout_.Empty()) return;
  const PicturePtr picture = Drawable(FocusIndex());
  if (!picture) return;
  const double before = UnitScale();
  // One picture pixel on one device pixel in ActualSize.
  naturalWidth_ = picture->width / DpiScale();
  KeepCentre(before);
  ClampScroll();
}

PicturePtr WebtoonView::Drawable(size_t index) const {
  PicturePtr picture = pictureSource_ ? pictureSource_(index) : nullptr;
  // A picture that is delivered but not showable counts as absent here, so only drawable pictures
  // size the strip.
  return Quarlo::View::IsShowable(picture.get()) ? picture : nullptr;
}

// --- Position ---

size_t WebtoonView::FocusIndex() const {
  // The focus picture is the one under the row a third of the way down the view.
  return layout_.IndexAt(scrollY_ + ViewportHeight() * kFocusFraction / UnitScale());
}

IndexRange WebtoonView::VisibleRange() const {
  if (layout_.Empty()) return {};
  // The end is exclusive, so the +1 includes the picture at the bottom edge.
  return {layout_.IndexAt(scrollY_), layout_.IndexAt(scrollY_ + ViewportHeight() / UnitScale()) + 1};
}

IndexRange WebtoonView::WantedRange() const {
  const IndexRange visible = VisibleRange();
  if (visible.Empty()) return {};
  // The range is widened by kWantedBefore and kWantedAfter, clipped to 0 and Count without
  // unsigned underflow.
  return {visible.first >= kWantedBefore ? visible.first - kWantedBefore : 0,
          std::min(visible.end + kWantedAfter, Count())};
}

std::vector<size_t> WebtoonView::WantedPictures() const {
  const IndexRange wanted = WantedRange();
  if (wanted.Empty()) return {};
  return WantedStripPictures(wanted.first, wanted.end, FocusIndex(), Count());
}

double WebtoonView::EffectiveZoom() const {
  if (!countSource_ || !pictureSource_ || layout_.Empty()) return 1.0;
  // Capping at Count() - 1 keeps the index inside the strip; an undrawn picture falls back to the
  // unit width.
  const PicturePtr picture = Drawable(std::min(Count() - 1, FocusIndex()));
  const double pictureWidth = picture ? picture->width : kStripUnitWidth;
  // A strip 800 DIPs wide at DpiScale 1.5 is 1200 device pixels, so a 1600-pixel picture shows at
  // 0.75.
  return DpiScale() * StripWidth() / pictureWidth;
}

// --- Painting ---

void WebtoonView::Paint(Canvas& canvas) {
  const Color background = BackgroundColorOf(appearance_, GetTheme());
  const bool dark = IsDarkColor(background);
  canvas.FillRect(Rect{0, 0, ViewportWidth(), ViewportHeight()}, background);
  if (layout_.Empty() || !pictureSource_) return;
  const double width = StripWidth();
  // A strip narrower than the view is centred; a wider one is shifted left by scrollX_.
  const double x0 = ViewportWidth() >= width ? (ViewportWidth() - width) / 2 : -scrollX_;
  const IndexRange visible = VisibleRange();
  for (size_t index = visible.first; index < visible.end && index < Count(); ++index) {
    PaintPicture(canvas, index, x0, dark);
  }
  // Bitmaps of pictures that scrolled out of the wanted range go, so a long strip holds only a few.
  std::vector<PicturePtr> kept;
  const IndexRange wanted = WantedRange();
  // Bitmaps of the wanted pictures survive this paint, and KeepOnly frees all others.
  for (size_t index = wanted.first; index < wanted.end; ++index) kept.push_back(pictureSource_(index));
  tileBitmaps_.KeepOnly(kept);
}

void WebtoonView::PaintPicture(Canvas& canvas, size_t index, double x0, bool dark) {
  const double scale = UnitScale();
  const Rect view{0, 0, ViewportWidth(), ViewportHeight()};
  // Strip-unit positions become DIPs: the top minus scrollY_, times the scale.
  const Rect rect{static_cast<float>(x0), static_cast<float>((layout_.tops[index] - scrollY_) * scale),
                  static_cast<float>(StripWidth()), static_cast<float>(layout_.heights[index] * scale)};
  const PicturePtr found = pictureSource_(index);
  // A picture not delivered yet gets a plain placeholder, and a delivered but unshowable one also
  // gets the error glyph.
  const bool failed = found && !Quarlo::View::IsShowable(found.get());
  if (!found || failed) {
    canvas.FillRect(Intersection(rect, view), dark ? kPlaceholderOnDark : kPlaceholderOnLight);
    if (failed) {
      // The glyph box is clipped to the view's top and height, so a tall picture partly scrolled
      // off still shows its glyph on screen.
      const Rect glyph{rect.x, std::max(0.0f, rect.y), rect.width, std::min(view.height, rect.height)};
      canvas.DrawIcon(kErrorGlyph, glyph, kErrorGlyphSize, dark ? kGlyphOnDark : kGlyphOnLight);
    }
    return;
  }
  if (appearance_.checkerboard && found->hasTransparency)
    FillCheckerboard(canvas, Intersection(rect, view), dark);
  // A zero width would make the interpolation ratio below divide by zero.
  if (found->width <= 0) return;
  DrawPictureFrame(canvas, tileBitmaps_, *found, 0, rect, view,
                   InterpolationFor(DpiScale() * StripWidth() / found->width, appearance_.smooth));
}

}  // namespace App
