// VirtualRowsView: row metrics, direct and gliding scrolling, the wheel, and the row-per-item
// accessibility model over the visible rows.

#include "widget/list/virtual_rows_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "widget/animator.h"
#include "widget/events.h"
#include "widget/host.h"
#include "widget/theme.h"

namespace Quarlo::Widget::List {

namespace {

// The glide's animator entry only paces the frames; its own value is ignored.
constexpr double kTickerPeriodSeconds = 1;

}  // namespace

// Implements the scrolling core of the rows view. A RowModel holds row height, count, viewport and
// offset, and a SmoothScroller holds the glide position. The ScrollBar mirrors the offset through
// SetValueSilently. Every offset change goes through ApplyOffset, while direct jumps also reset
// the scroller so the two agree. A glide runs on one animator entry whose frames sample the
// scroller until it stops. For accessibility, the optional extra items come first, then the rows
// of the visible range widened by kAccessibilityOverscan. VisiblePart intersects two rects and
// returns an empty one when they only touch or do not meet.
Rect VisiblePart(Rect a, Rect b) {
  float left = std::max(a.x, b.x);
  float top = std::max(a.y, b.y);
  float right = std::min(a.Right(), b.Right());
  float bottom = std::min(a.Bottom(), b.Bottom());
  if (right <= left || bottom <= top) {
    return {};
  }
  return Rect{left, top, right - left, bottom - top};
}

// The NaN setting makes UpdateScrollMetrics follow the theme's control height. When the bar is
// dragged, the scroller is moved to the bar's value before the offset is applied, so the
// scroller's current position matches the dragged one.
VirtualRowsView::VirtualRowsView() : rowHeightSetting_(std::numeric_limits<float>::quiet_NaN()) {
  SetClipToBounds(true);
  scrollBar_ = AddChild(std::make_unique<ScrollBar>(ScrollOrientation::Vertical));
  scrollBar_->SetAutoHide(true);
  scrollBar_->onScroll = [this](double value) {
    scroller_.Jump(value);
    ApplyOffset(value);
  };
  UpdateScrollMetrics();
}

// The animator callback captures this, so the entry is cancelled before the view is destroyed.
VirtualRowsView::~VirtualRowsView() { StopScrollAnimation(); }

// --- Virtual operations of the rows view ---

void VirtualRowsView::OnScrollActivity() { scrollBar_->Reveal(); }

// Returns -1 for x left of 0 or at or past the width. Otherwise y is shifted up by the header
// height before the row model maps it to a row.
int64_t VirtualRowsView::RowAtPoint(Point local) const {
  if (local.x < 0 || local.x >= ActualSize().width) {
    return -1;
  }
  return rows_.RowAtY(static_cast<double>(local.y) - HeaderHeight());
}

float VirtualRowsView::HeaderHeight() const { return 0; }

float VirtualRowsView::FooterHeight(Size) const { return 0; }

void VirtualRowsView::OnViewportChanged() {}

bool VirtualRowsView::OnHorizontalWheel(const WheelEvent&) { return false; }

int64_t VirtualRowsView::ExtraItemCount() const { return 0; }

ItemId VirtualRowsView::ExtraItemAt(int64_t) const { return 0; }

bool VirtualRowsView::ExtraItemInfo(ItemId, ItemInfo&) const { return false; }

// --- Rows and metrics ---

void VirtualRowsView::UpdateScrollMetrics() {
  // A NaN setting follows the theme. The viewport is the height below the header, floored at zero.
  rows_.SetRowHeight(std::isnan(rowHeightSetting_) ? GetTheme().controlHeight : rowHeightSetting_);
  rows_.SetViewport(std::max(static_cast<double>(ActualSize().height) - HeaderHeight(), 0.0));
  scrollBar_->SetRange(rows_.Extent(), rows_.Viewport());
  scrollBar_->smallStep = rows_.RowHeight();
  // The scroller's maximum follows the new extent. When no glide is running, the scroller is also
  // moved to the model's offset, so a later JumpBy or AnimateBy starts from the offset being
  // shown.
  scroller_.SetMax(rows_.MaxOffset());
  if (!scroller_.IsAnimating()) {
    scroller_.Jump(rows_.Offset());
  }
  scrollBar_->SetValueSilently(rows_.Offset());
}

void VirtualRowsView::ArrangeOverride(Size final) {
  float header = HeaderHeight();
  // The bar runs down the right edge, from the header's bottom to the top of the footer, with its
  // height floored at zero. FooterHeight is asked with the width left of the bar. The metrics are
  // refreshed afterwards because the viewport depends on the new size.
  float barX = final.width - ScrollBar::kThickness;
  float footer = FooterHeight(Size{barX, final.height});
  scrollBar_->Arrange(
      Rect{barX, header, ScrollBar::kThickness, std::max(final.height - header - footer, 0.0f)});
  UpdateScrollMetrics();
}

void VirtualRowsView::SetRowCount(int64_t count) {
  rows_.SetRowCount(count);
  UpdateScrollMetrics();
  // Hover and press indices at or past the new count are reset to -1, so they never name a row
  // that no longer exists.
  if (hoverRow >= rows_.RowCount()) {
    hoverRow = -1;
  }
  if (pressedRow >= rows_.RowCount()) {
    pressedRow = -1;
  }
  InvalidateVisual();
}

void VirtualRowsView::SetRowHeight(float height) {
  rowHeightSetting_ = height;
  UpdateScrollMetrics();
  InvalidateVisual();
}

float VirtualRowsView::RowHeight() const { return static_cast<float>(rows_.RowHeight()); }

Rect VirtualRowsView::RowRect(int64_t row) const {
  // Rows start at the header's bottom and move up by the offset. With a 24 header, 20-high rows
  // and offset 50, row 3 starts at 24 + 60 - 50 = 34. The math is done in double so large row
  // indices keep their precision until the final narrowing to float.
  double top = HeaderHeight() + static_cast<double>(row) * rows_.RowHeight() - rows_.Offset();
  return Rect{0, static_cast<float>(top), ActualSize().width, RowHeight()};
}

Rect VirtualRowsView::ContentRect() const {
  float header = HeaderHeight();
  return Rect{0, header, ActualSize().width, std::max(ActualSize().height - header, 0.0f)};
}

// --- Scrolling ---

double VirtualRowsView::NowMs() const {
  Host* host = GetHost();
  // Milliseconds on the host animator's clock, or 0 when the view has no host.
  return host ? host->GetAnimator().Now() * 1000 : 0;
}

// The bar takes the model's value rather than the argument. The activity and viewport hooks run
// before the repaint is requested.
void VirtualRowsView::ApplyOffset(double offset) {
  rows_.SetOffset(offset);
  scrollBar_->SetValueSilently(rows_.Offset());
  OnScrollActivity();
  OnViewportChanged();
  InvalidateVisual();
}

// The glide is stopped first so that a pending tick cannot move the offset again. The scroller and
// the model are then set to the same value.
void VirtualRowsView::SetOffsetDirectly(double offset) {
  StopScrollAnimation();
  scroller_.Jump(offset);
  ApplyOffset(offset);
}

void VirtualRowsView::ScrollTo(double offset, bool animated) {
  if (std::isnan(offset)) {
    return;
  }
  // NaN is rejected above because std::clamp would pass it through unchanged. An animated request
  // glides only with smooth scrolling on and a host present. If the scroller reports no animation,
  // it falls through to a direct jump.
  offset = std::clamp(offset, 0.0, rows_.MaxOffset());
  if (animated && smoothScrolling && GetHost()) {
    scroller_.AnimateTo(offset, NowMs());
    if (scroller_.IsAnimating()) {
      StartScrollAnimation();
      return;
    }
  }
  SetOffsetDirectly(offset);
}

void VirtualRowsView::ScrollRowIntoView(int64_t row, ScrollAlignment alignment, bool animated) {
  if (row < 0 || row >= rows_.RowCount() || rows_.Viewport() <= 0) {
    return;
  }
  // During a glide, alignment is measured from the glide's target rather than the shown offset, so
  // a second request lines up with where the glide will end. Without a glide, a target equal to
  // the current offset does nothing.
  bool gliding = scroller_.IsAnimating();
  double target = rows_.TargetOffset(row, alignment, gliding ? scroller_.Target() : rows_.Offset());
  if (!gliding && target == rows_.Offset()) {
    return;
  }
  ScrollTo(target, animated);
}

void VirtualRowsView::StartScrollAnimation() {
  Host* host = GetHost();
  // At most one animator entry runs. A second start while one is active, or a start with no host,
  // does nothing. The animator is kept so that StopScrollAnimation and OnScrollTick use the same
  // one.
  if (tickerId_ != 0 || !host) {
    return;
  }
  animator_ = &host->GetAnimator();
  tickerId_ = animator_->Start(
      0, 1, kTickerPeriodSeconds, Easing::Linear, [this](float) { OnScrollTick(); }, {}, true);
}

void VirtualRowsView::StopScrollAnimation() {
  if (tickerId_ != 0 && animator_) {
    animator_->Cancel(tickerId_);
  }
  // The id is cleared even when no animator was recorded, so IsGliding reads false afterwards.
  tickerId_ = 0;
}

void VirtualRowsView::OnScrollTick() {
  // Samples the scroller at the animator's current time in milliseconds and applies the result.
  // The entry is cancelled as soon as the scroller stops.
  ApplyOffset(scroller_.Tick(animator_->Now() * 1000));
  if (!scroller_.IsAnimating()) {
    StopScrollAnimation();
  }
}

bool VirtualRowsView::OnWheel(const WheelEvent& event) {
  // Horizontal deltas, or Shift held, go to the subclass first. If the subclass declines, the
  // vertical part is still handled below.
  if ((event.deltaX != 0 || (event.modifiers & Modifier::Shift)) && OnHorizontalWheel(event)) {
    return true;
  }
  if (event.deltaY == 0 || !scrollBar_->IsScrollable()) {
    return false;
  }
  // Negated so that positive deltaY moves toward the top. With wheelRows 3 and 20-high rows,
  // deltaY 1 gives -1 * 3 * 20 = -60.
  double delta = -static_cast<double>(event.deltaY) * wheelRows * rows_.RowHeight();
  // Coarse notches glide when smooth scrolling is on and a host exists. The event counts as
  // handled even if the scroller starts no animation. Precise deltas, and the cases without
  // smoothing or a host, jump at once below.
  if (!event.precise && smoothScrolling && GetHost()) {
    scroller_.AnimateBy(delta, NowMs());
    if (scroller_.IsAnimating()) {
      StartScrollAnimation();
    }
    return true;
  }
  // Any glide is stopped, then the scroller jumps. Its current value is applied, so the scroller
  // and the model stay equal.
  StopScrollAnimation();
  scroller_.JumpBy(delta);
  ApplyOffset(scroller_.Current());
  return true;
}

// --- Accessibility: scrolling ---

ScrollInfo VirtualRowsView::Scroll() const {
  ScrollInfo info;
  info.supported = true;
  if (scrollBar_->IsScrollable()) {
    double max = rows_.MaxOffset();
    double extent = rows_.Extent();
    // Percentages for accessibility. A max of 400 and an offset of 100 give 25. The view size is
    // viewport over extent, or 100 when the extent is 0. Both ternaries avoid dividing by zero,
    // and both values are set only when the bar can scroll.
    info.verticalPercent = max > 0 ? rows_.Offset() / max * 100 : 0;
    info.verticalViewSize = extent > 0 ? rows_.Viewport() / extent * 100 : 100;
  }
  return info;
}

// Only the vertical amount is used. NoAmount succeeds without moving; any other amount scrolls at
// once, clamped by ScrollTo.
bool VirtualRowsView::ScrollBy(ScrollAmount, ScrollAmount vertical) {
  if (vertical == ScrollAmount::NoAmount) {
    return true;
  }
  double delta = ScrollDelta(vertical, rows_.Viewport(), rows_.RowHeight());
  if (delta != 0) {
    ScrollTo(rows_.Offset() + delta, false);
  }
  return true;
}

bool VirtualRowsView::SetScrollPercent(double, double vertical) {
  // A negative vertical percent succeeds without scrolling. Otherwise the percent is clamped to
  // 0..100 and scaled by the max offset, so 50 on a max of 400 scrolls to 200.
  if (vertical < 0) {
    return true;
  }
  if (!scrollBar_->IsScrollable()) {
    return false;
  }
  ScrollTo(rows_.MaxOffset() * std::clamp(vertical, 0.0, 100.0) / 100, false);
  return true;
}

// --- Accessibility: items ---

bool VirtualRowsView::IsFocusable() const { return true; }

Quarlo::Widget::Orientation VirtualRowsView::Orientation() const { return Orientation::Vertical; }

int32_t VirtualRowsView::ItemChildCount(ItemId parent) const {
  if (parent != 0) {
    return 0;
  }
  // Only the root, parent 0, has children: the extra items followed by the rows of the overscanned
  // visible range.
  return static_cast<int32_t>(ExtraItemCount() + rows_.VisibleRange(kAccessibilityOverscan).Count());
}

ItemId VirtualRowsView::ItemChildAt(ItemId parent, int32_t index) const {
  if (parent != 0 || index < 0) {
    return 0;
  }
  int64_t extras = ExtraItemCount();
  if (index < extras) {
    return ExtraItemAt(index);
  }
  RowRange range = rows_.VisibleRange(kAccessibilityOverscan);
  // Indices past the extras count from the first overscanned row. An index past the range gives 0,
  // the null id.
  int64_t row = range.first + index - extras;
  return range.Contains(row) ? RowItemId(row) : 0;
}

int32_t VirtualRowsView::ItemIndex(ItemId item) const {
  int64_t extras = ExtraItemCount();
  for (int64_t i = 0; i < extras; ++i) {
    if (ExtraItemAt(i) == item) {
      return static_cast<int32_t>(i);
    }
  }
  RowRange range = rows_.VisibleRange(kAccessibilityOverscan);
  int64_t row = ItemRow(item);
  // Extras are searched first, so an id shared with a row resolves to the extra. A row outside the
  // overscanned range has index -1.
  return range.Contains(row) ? static_cast<int32_t>(extras + row - range.first) : -1;
}

bool VirtualRowsView::ItemInformation(ItemId item, ItemInfo& info) const {
  int64_t extras = ExtraItemCount();
  for (int64_t i = 0; i < extras; ++i) {
    if (ExtraItemAt(i) == item) {
      return ExtraItemInfo(item, info);
    }
  }
  int64_t row = ItemRow(item);
  if (row < 0 || row >= rows_.RowCount() || !RowItemInfo(row, info)) {
    return false;
  }
  // Bounds are clipped to the rows area, so a row partly under the header reports only its visible
  // part.
  info.bounds = VisiblePart(RowRect(row), ContentRect());
  return true;
}

ItemId VirtualRowsView::FocusedItem() const {
  int64_t row = FocusedRow();
  return row >= 0 && row < rows_.RowCount() ? RowItemId(row) : 0;
}

ItemId VirtualRowsView::ItemAtPoint(Point local) const {
  int64_t row = RowAtPoint(local);
  return row >= 0 ? RowItemId(row) : 0;
}

bool VirtualRowsView::RealizeItem(ItemId item) {
  int64_t row = ItemRow(item);
  if (row < 0 || row >= rows_.RowCount()) {
    return false;
  }
  double target = rows_.TargetOffset(row, ScrollAlignment::Nearest, rows_.Offset());
  // Scrolls with Nearest alignment and no animation. When a glide is running, the jump through
  // ScrollTo also ends it, even if the row is already in place.
  if (target != rows_.Offset() || scroller_.IsAnimating()) {
    ScrollTo(target, false);
  }
  return true;
}

// --- Pointer, scale and attachment ---

void VirtualRowsView::OnPointerEnter() { OnScrollActivity(); }

void VirtualRowsView::OnPointerLeave() {
  if (hoverRow != -1) {
    hoverRow = -1;
    InvalidateVisual();
  }
}

void VirtualRowsView::OnScaleChanged() { InvalidateVisual(); }

void VirtualRowsView::OnAttached() { UpdateScrollMetrics(); }

void VirtualRowsView::OnDetached() {
  StopScrollAnimation();
  // Cancels the glide and resets the scroller to the shown offset, so the next attach starts with
  // no pending glide target.
  scroller_.Jump(rows_.Offset());
}

}  // namespace Quarlo::Widget::List
