// TileView: the data source, tile geometry, column updates and the prefetch range.

#include "widget/list/tile_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "widget/theme.h"

namespace Quarlo::Widget::List {

namespace {

// A measure without a bound takes this size.
constexpr float kUnboundedMeasureWidth = 480;
constexpr float kUnboundedMeasureHeight = 320;
constexpr int kMaxTextLines = 2;
constexpr float kMinSubtitleSize = 10;

}  // namespace

TileView::TileView() {
  // One wheel step moves the view by a single row of tiles.
  wheelRows = 1;
  ConnectSelection();
  ApplyRowHeight();
}

TileView::~TileView() = default;

void TileView::ConnectSelection() {
  // RereadCount swaps in a fresh SelectionModel and calls this again, so each model the view uses
  // repaints the view and reaches onSelectionChanged when its selection changes.
  selection.onChanged = [this](const SelectionChange& change) {
    InvalidateVisual();
    if (onSelectionChanged) onSelectionChanged(change);
  };
}

void TileView::ApplyRowHeight() {
  // The cell height depends on the title text size, so the row height is set again whenever the
  // title style or the tile geometry changes.
  geometry_.titleSize = titleStyle_.size;
  SetRowHeight(geometry_.Cell().height);
}

// --- Data ---

void TileView::SetDataSource(ITileDataSource* source) {
  source_ = source;
  // Cached layouts belong to the old source's items; resetting the notified range makes the next
  // Prefetch tell the new source its range even if that range matches the last one sent.
  layoutCache_.clear();
  notifiedFirst_ = notifiedCount_ = -1;
  RereadCount();
  Prefetch();
}

void TileView::RereadCount() {
  // A null source or a negative count both give zero items.
  itemCount_ = source_ ? std::max<int64_t>(source_->Count(), 0) : 0;
  // The model is rebuilt only when the count differs, and it keeps the current selection mode.
  if (itemCount_ != selection.Count()) {
    const SelectionMode mode = selection.Mode();
    selection = SelectionModel(itemCount_, mode);
    ConnectSelection();
  }
  // The row count follows the new item count at the width from the last arrangement.
  UpdateColumns(arrangedWidth_);
  if (hoverIndex_ >= itemCount_) hoverIndex_ = -1;
}

void TileView::Reload() {
  layoutCache_.clear();
  notifiedFirst_ = notifiedCount_ = -1;
  // A press still in progress is forgotten, so its release cannot act on an index from the old
  // data.
  pressedIndex_ = -1;
  RereadCount();
  selection.SetCount(itemCount_);
  // Applies the current offset again now that the row count may have changed.
  ScrollTo(Rows().Offset(), false);
  Prefetch();
  InvalidateVisual();
}

void TileView::InvalidateItems(int64_t first, int64_t count) {
  // Out-of-range requests are clipped: with 10 items, first 8 and count 5 give end = min(10, 13) =
  // 10, so only 8 and 9 are erased; a negative count erases nothing.
  const int64_t end = std::min(itemCount_, first + std::max<int64_t>(count, 0));
  for (int64_t i = std::max<int64_t>(first, 0); i < end; ++i) layoutCache_.erase(i);
  InvalidateVisual();
}

void TileView::SetTileSize(Size size) {
  geometry_.tileWidth = std::max(size.width, kMinTileSide);
  geometry_.tileHeight = std::max(size.height, kMinTileSide);
  ApplyRowHeight();
  UpdateColumns(arrangedWidth_);
  // Cached texts were laid out for the old tile width.
  layoutCache_.clear();
  Prefetch();
  InvalidateVisual();
}

void TileView::SetTextLines(int lines) {
  // Out-of-range requests are clamped: 5 becomes 2 and -1 becomes 0.
  geometry_.textLines = std::clamp(lines, 0, kMaxTextLines);
  ApplyRowHeight();
  layoutCache_.clear();
  InvalidateVisual();
}

// --- Layout ---

Size TileView::MeasureOverride(Size available) {
  // Each unbounded axis takes a fixed size (480 by 320); a bounded axis takes all the available
  // space.
  const float width = std::isfinite(available.width) ? available.width : kUnboundedMeasureWidth;
  const float height = std::isfinite(available.height) ? available.height : kUnboundedMeasureHeight;
  return Size{width, height};
}

void TileView::ArrangeOverride(Size final) {
  // Columns are set before the base arranges so that its row count matches the new width; Prefetch
  // runs afterwards, once the new viewport is known.
  UpdateColumns(final.width);
  VirtualRowsView::ArrangeOverride(final);
  Prefetch();
}

// A new column count keeps the first visible item in the top row.
void TileView::UpdateColumns(float width) {
  arrangedWidth_ = width;
  const int64_t columns = geometry_.ColumnsFor(width);
  const int64_t rows = RowsFor(itemCount_, columns);
  // With the same column count, only the row count can change, and the scroll position stays.
  if (columns == columns_) {
    SetRowCount(rows);
    return;
  }
  // The first visible row is read while columns_ still holds the old count.
  const int64_t firstRow = Rows().FirstVisibleRow();
  const int64_t oldColumns = columns_;
  columns_ = columns;
  SetRowCount(rows);
  // The top item is found from the old layout. Example: 4 columns with row 10 on top puts item 40
  // at the top; with 6 columns the view scrolls to row 40 / 6 = 6, which holds items 36 to 41.
  const int64_t firstItem = std::max<int64_t>(firstRow, 0) * oldColumns;
  ScrollTo(static_cast<double>(RowHeight()) * static_cast<double>(firstItem / columns_), false);
  if (onViewportChanged) onViewportChanged();
}

Rect TileView::TileRect(int64_t index) const {
  const Size cell = geometry_.Cell();
  // LeftPad shifts the whole grid from the left edge by an amount that depends on the width and
  // the column count.
  const int64_t row = index / columns_;
  const int64_t column = index % columns_;
  const float x = geometry_.LeftPad(ActualSize().width, columns_) + static_cast<float>(column) * cell.width;
  return Rect{x, RowRect(row).y, cell.width, cell.height};
}

int64_t TileView::IndexAtPoint(Point local) const {
  const int64_t row = VirtualRowsView::RowAtPoint(local);
  if (row < 0) return -1;
  const float x = local.x - geometry_.LeftPad(ActualSize().width, columns_);
  if (x < 0) return -1;
  // Points in the side pad, past the last column, or past the last item of a partly filled row
  // give -1; with 3 columns and 7 items, row 2 column 1 would be index 7, so it gives -1.
  const int64_t column = static_cast<int64_t>(std::floor(x / geometry_.Cell().width));
  if (column >= columns_) return -1;
  const int64_t index = row * columns_ + column;
  return index < itemCount_ ? index : -1;
}

int64_t TileView::RowAtPoint(Point local) const {
  // A row is reported only where a tile lies under the point, so the pads and the empty end of the
  // last row count as no row.
  return IndexAtPoint(local) >= 0 ? VirtualRowsView::RowAtPoint(local) : -1;
}

void TileView::ScrollIndexIntoView(int64_t index, ScrollAlignment alignment, bool animated) {
  if (index < 0 || index >= itemCount_) return;
  ScrollRowIntoView(index / columns_, alignment, animated);
}

void TileView::SelectAndReveal(int64_t index) {
  if (index < 0 || index >= itemCount_) return;
  selection.SelectOnly(index);
  ScrollRowIntoView(index / columns_, ScrollAlignment::Nearest, false);
}

// --- Viewport and prefetch ---

IndexRange TileView::VisibleItems(int64_t overscan) const {
  const RowRange rows = Rows().VisibleRange(overscan);
  const int64_t begin = columns_ * rows.first;
  // Example: 4 columns with rows [5, 8) gives items [20, 32), cut to the item count; the max keeps
  // end no lower than begin when the rows run past the last item.
  return IndexRange{begin, std::max(begin, std::min(itemCount_, columns_ * rows.end))};
}

// The tiles in view and a page of rows on each side; told only when it changed. A hidden or not yet
// arranged view has no tiles in view: asking then would decode thumbnails nobody sees, beside the
// picture the user waits for. Its first arrangement once shown asks.
void TileView::Prefetch() {
  if (!source_ || itemCount_ == 0 || !IsVisibleInTree() || ActualSize().height <= 0) return;
  const RowRange visible = Rows().VisibleRange();
  // A page is the number of whole rows in view, and at least one.
  const int64_t page = std::max<int64_t>(Rows().WholeRowsInView(), 1);
  const int64_t start = std::max<int64_t>(visible.first - page, 0) * columns_;
  const int64_t stop = std::min(itemCount_, columns_ * (visible.end + page));
  // Nothing is sent for an empty range or for a range equal to the last one sent.
  if (start >= stop || (start == notifiedFirst_ && stop - start == notifiedCount_)) return;
  notifiedFirst_ = start;
  notifiedCount_ = stop - start;
  source_->VisibleRangeChanged(start, stop - start);
}

void TileView::OnViewportChanged() {
  // The pointer may be still while the tiles scroll under it, so the hover is found again at the
  // last pointer position.
  if (IsHovered()) SetHoverIndex(IndexAtPoint(lastPointer_));
  Prefetch();
  if (onViewportChanged) onViewportChanged();
}

void TileView::SetHoverIndex(int64_t index) {
  if (index == hoverIndex_) return;
  hoverIndex_ = index;
  InvalidateVisual();
}

void TileView::OnThemeChanged() {
  const float body = GetTheme().Metric(ThemeMetric::BodyTextSize);
  titleStyle_.size = body;
  // The subtitle is 2 smaller than the body text but not below 10: a body size of 11 gives 10.
  subtitleStyle_.size = std::max(body - 2, kMinSubtitleSize);
  // The empty text layout is cleared so it is laid out again in the new style.
  emptyLayout_ = {};
  layoutCache_.clear();
  ApplyRowHeight();
}

void TileView::OnScaleChanged() {
  // Text layouts depend on the scale, so they are rebuilt.
  layoutCache_.clear();
  VirtualRowsView::OnScaleChanged();
}

// The focused tile is drawn differently, so the view repaints on every focus change.
void TileView::OnFocusChanged(bool) { InvalidateVisual(); }

}  // namespace Quarlo::Widget::List
