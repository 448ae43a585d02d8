/*
 * Groups a picture list into spreads, pages through them, ranks the pictures to keep decoded, and
 * joins a spread's pages into one box. SpreadStarts yields the sorted start indices that Paginate
 * stores for two-page mode. SpreadOf looks an index up in them, and ForwardTarget, BackwardTarget,
 * LandingIndex and WantedPictures all work from its answer. WantedList drops out-of-range and
 * repeated indices, so callers may add neighbours freely. LayOutPages scales each usable page to
 * the tallest height and places the pages side by side.
 */
#include "views/page_layout.h"

#include <algorithm>
#include <cmath>

namespace App {

using Quarlo::Widget::Size;

namespace {

// Collects wanted indices in order, leaving out indices outside the list and repeats.
class WantedList {
 public:
  explicit WantedList(size_t count) : count_(count) {}

  void Add(size_t index) {
    // Indices past the list, such as c + 3 near its end, are dropped here, so callers need not
    // check bounds themselves.
    if (index >= count_ || std::find(indices_.begin(), indices_.end(), index) != indices_.end()) return;
    indices_.push_back(index);
  }

  void AddSpread(const Spread& spread) {
    for (size_t i = 0; i < spread.count; ++i) Add(spread.first + i);
  }

  std::vector<size_t> Take() { return std::move(indices_); }

 private:
  size_t count_;
  std::vector<size_t> indices_;
};

bool UsablePage(const Size& page) {
  return std::isfinite(page.width) && std::isfinite(page.height) && page.width > 0 && page.height > 0;
}

}  // namespace

bool IsWideRatio(double heightOverWidth) { return heightOverWidth > 0 && heightOverWidth < 1; }

std::vector<size_t> SpreadStarts(size_t count, bool coverAlone, bool wideAlone, const WideTest& isWide) {
  std::vector<size_t> starts;
  if (count == 0) return starts;
  size_t b = 0;
  if (coverAlone) {
    starts.push_back(0);
    if (count < 2) return starts;
    b = 1;
  }
  const auto standsAlone = [&](size_t index) {
    if (!isWide) return false;
    const PageShape shape = isWide(index);
    return shape == PageShape::Alone || (wideAlone && shape == PageShape::Wide);
  };
  while (b < count) {
    starts.push_back(b);
    // The last picture has no partner; otherwise a pair forms only when neither picture stands
    // alone. Example: count 5, coverAlone, wideAlone and picture 2 Wide give starts 0, 1, 2, 3.
    // Picture 1 stays alone because its partner would be the wide 2.
    bool alone = b + 1 >= count || standsAlone(b) || standsAlone(b + 1);
    b += alone ? 1 : 2;
  }
  return starts;
}

Spread SpreadAt(const std::vector<size_t>& starts, size_t count, size_t index) {
  if (starts.empty() || count == 0) return {0, 1};
  size_t i = std::min(index, count - 1);
  // upper_bound finds the first start above i, and the start before it opens i's spread. With
  // starts 0, 1, 2, 3, count 5 and index 4, after is the end, first is 3 and next is 5, giving the
  // spread (3, 2).
  auto after = std::upper_bound(starts.begin(), starts.end(), i);
  // Starts always begin with 0; a list that does not is answered picture by picture.
  if (after == starts.begin()) return {i, 1};
  size_t first = *(after - 1);
  size_t next = after == starts.end() ? count : std::min(*after, count);
  // next is always above first here, so the count is 1 exactly when the following spread starts
  // right after first.
  return {first, next > first + 1 ? next - first : 1};
}

Pagination Paginate(PageMode mode, size_t count, bool coverAlone, bool wideAlone, const WideTest& isWide) {
  Pagination pages{mode, count, {}};
  if (mode == PageMode::TwoPages) pages.starts = SpreadStarts(count, coverAlone, wideAlone, isWide);
  return pages;
}

Spread SpreadOf(const Pagination& pages, size_t index) {
  if (pages.count == 0) return {0, 1};
  if (pages.mode == PageMode::TwoPages) return SpreadAt(pages.starts, pages.count, index);
  // Outside two-page mode every clamped index is its own spread.
  return {std::min(index, pages.count - 1), 1};
}

std::optional<size_t> ForwardTarget(const Pagination& pages, size_t current) {
  if (pages.count == 0) return std::nullopt;
  Spread shown = SpreadOf(pages, current);
  // The next spread starts where the shown one ends. Spread (3, 2) in a list of 5 gives 5, which
  // is past the end, so there is no target.
  size_t target = shown.first + shown.count;
  if (target >= pages.count) return std::nullopt;
  return target;
}

std::optional<size_t> BackwardTarget(const Pagination& pages, size_t current) {
  if (pages.count == 0) return std::nullopt;
  size_t at = std::min(current, pages.count - 1);
  if (at == 0) return std::nullopt;
  // Looks up the spread holding the picture before current. With starts 0, 1, 2, 3 and current 3,
  // that is picture 2, whose spread is (2, 1).
  return SpreadOf(pages, at - 1).first;
}

size_t LandingIndex(const Pagination& pages, size_t index) {
  if (pages.count == 0) return 0;
  return SpreadOf(pages, index).first;
}

std::vector<size_t> WantedPictures(const Pagination& pages, size_t current) {
  WantedList wanted(pages.count);
  if (pages.count == 0) return wanted.Take();
  if (pages.mode != PageMode::TwoPages) {
    size_t c = std::min(current, pages.count - 1);
    wanted.Add(c);
    wanted.Add(c + 1);
    wanted.Add(c + 2);
    if (c > 0) wanted.Add(c - 1);
    wanted.Add(c + 3);
    return wanted.Take();
  }
  Spread shown = SpreadOf(pages, current);
  wanted.AddSpread(shown);
  // The clamp keeps the lookup inside the list. At the last spread, next is the shown spread
  // again, and WantedList drops the repeats.
  Spread next = SpreadOf(pages, std::min(shown.first + shown.count, pages.count - 1));
  wanted.AddSpread(next);
  // The two pictures after the next spread are ranked ahead of the spread behind the current one.
  wanted.Add(next.first + next.count);
  wanted.Add(next.first + next.count + 1);
  if (shown.first > 0) wanted.AddSpread(SpreadOf(pages, shown.first - 1));
  return wanted.Take();
}

std::vector<size_t> WantedStripPictures(size_t first, size_t end, size_t focus, size_t count) {
  WantedList wanted(count);
  end = std::min(end, count);
  if (first >= end) return wanted.Take();
  // A focus outside the window is pulled to its nearer edge.
  focus = std::clamp(focus, first, end - 1);
  wanted.Add(focus);
  for (size_t i = 1;; ++i) {
    // upward holds while focus - i is still at or above first. focus - first cannot underflow
    // because focus was clamped to at least first.
    bool upward = i <= focus - first;
    // Example: first 2, end 4, focus 3, count 10 gives 3, then 4 and 2, then stops at i = 2. While
    // upward holds, focus + i is added even past end, and past count WantedList drops it.
    if (focus + i >= end && !upward) break;
    wanted.Add(focus + i);
    if (upward) wanted.Add(focus - i);
  }
  return wanted.Take();
}

PageLayout LayOutPages(const std::vector<Size>& pages, float gap) {
  PageLayout layout;
  double height = 0;
  for (const Size& page : pages) {
    if (UsablePage(page)) height = std::max(height, static_cast<double>(page.height));
  }
  // With no usable page the layout stays empty, with a content size of 0 x 0.
  if (height <= 0) return layout;
  // A negative, NaN or infinite gap counts as no gap.
  double spacing = std::isfinite(gap) && gap > 0 ? gap : 0.0;
  double x = 0;
  double width = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (!UsablePage(pages[i])) continue;
    // x moves past the page placed before; skipped pages leave no space.
    if (!layout.placements.empty()) x += width + spacing;
    // Example: pages 1000x1500 and 2000x1000 with gap 10 give a height of 1500. The second page
    // scales by 1.5 to a width of 3000 at x 1010, and the content is 4010 x 1500.
    double scale = height / pages[i].height;
    width = pages[i].width * scale;
    layout.placements.push_back(
        {static_cast<float>(x), 0.0f, static_cast<float>(width), static_cast<float>(height), scale, i});
  }
  // x ends at the last page's left edge, so adding that page's width gives the total width.
  layout.content = {static_cast<float>(x + width), static_cast<float>(height)};
  return layout;
}

}  // namespace App
