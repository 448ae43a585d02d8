// The drop-down list's rows, their painting, scrolling and pointer input.

#include "widget/input/combo_popup.h"

#include <algorithm>
#include <cmath>

#include "widget/canvas.h"
#include "widget/control_paint.h"
#include "widget/events.h"
#include "widget/input/control_text.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

constexpr float kRowInset = 4;
constexpr float kTextLeft = 16;
constexpr float kTextRoom = 28;  // the text may take the width less this
// Position and size of the selected row's accent bar, relative to the top-left corner of the row.
constexpr Rect kIndicator{4, 8, 3, 16};
constexpr float kIndicatorRadius = 1.5f;
constexpr float kThumbWidth = 2;
constexpr float kThumbRight = 5;
constexpr float kThumbMinLength = 20;
constexpr float kThumbAlpha = 0.7f;
// One unit of wheel delta scrolls this many rows.
constexpr float kWheelRows = 3;

}  // namespace

ComboList::ComboList() { role = Role::List; }

const char* ComboList::ClassName() const { return "ComboList"; }

// Scrolling and highlight are reset before SetHighlighted, so the selected row is scrolled into
// view and repainted. A selected index out of range leaves no row highlighted. Clearing layouts_
// makes Paint lay the texts out again.
void ComboList::SetItems(std::vector<std::string> items, int selected, int visibleRows) {
  items_ = std::move(items);
  layouts_.clear();
  selected_ = selected;
  visibleRows_ = std::max(visibleRows, 1);
  offset_ = 0;
  highlighted_ = -1;
  InvalidateMeasure();
  SetHighlighted(selected);
}

// Height of the visible rows: visibleRows_ rows, fewer when there are fewer items, and zero when
// the list is empty. With 8 visible rows and 3 items it is 3 rows.
float ComboList::Viewport() const {
  return static_cast<float>(std::min<int>(visibleRows_, static_cast<int>(items_.size()))) * kComboRowHeight;
}

// How far the rows can scroll. With 20 items and 8 visible rows it is 12 rows; a list that fits
// gives 0.
float ComboList::MaxOffset() const {
  return std::max(0.0f, static_cast<float>(items_.size()) * kComboRowHeight - Viewport());
}

void ComboList::ScrollTo(float offset) {
  offset = std::clamp(offset, 0.0f, MaxOffset());
  if (offset == offset_) return;
  offset_ = offset;
  InvalidateVisual();
}

// Scrolls as little as needed to show the row: a row above the viewport moves to its top, and a
// row below it moves to its bottom. The scrolling comes before the equality check, so highlighting
// the same row again still brings it into view.
void ComboList::SetHighlighted(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index >= 0) {
    const float top = static_cast<float>(index) * kComboRowHeight;
    if (top < offset_) ScrollTo(top);
    if (top + kComboRowHeight > offset_ + Viewport()) ScrollTo(top + kComboRowHeight - Viewport());
  }
  if (index == highlighted_) return;
  highlighted_ = index;
  InvalidateVisual();
}

// Positions include the top padding, and points outside the width or the visible rows give -1.
// With the list scrolled by 1.5 rows, a point half a row below the padding falls in row 2.
int ComboList::RowAt(Point local) const {
  if (local.x < 0 || local.x >= ActualSize().width) return -1;
  const float y = local.y - kComboListPadding;
  if (y < 0 || y >= Viewport()) return -1;
  const int row = static_cast<int>(std::floor((y + offset_) / kComboRowHeight));
  return row < static_cast<int>(items_.size()) ? row : -1;
}

// An unbounded width asks for zero, leaving the width to the popup. The height is the visible rows
// plus the padding above and below.
Size ComboList::MeasureOverride(Size available) {
  const float width = std::isfinite(available.width) ? available.width : 0;
  return Size{width, Viewport() + 2 * kComboListPadding};
}

void ComboList::OnScaleChanged() { layouts_.clear(); }

void ComboList::Paint(Canvas& canvas) {
  const Theme& theme = GetTheme();
  const Size size = ActualSize();
  const float viewport = Viewport();
  // Layouts are rebuilt after SetItems or a scale change has emptied them. Each one is sized to
  // the width less kTextRoom and trimmed with an ellipsis.
  if (layouts_.size() != items_.size()) {
    TextStyle style = BodyTextStyle(theme);
    TextOptions options;
    options.trimming = TextTrimming::CharacterEllipsis;
    layouts_.clear();
    for (const std::string& item : items_) {
      layouts_.push_back(
          TextLayout::Create(item, style, Size{std::max(0.0f, size.width - kTextRoom), kUnbounded}, options));
    }
  }
  canvas.PushClip(Rect{0, kComboListPadding, size.width, viewport});
  // Drawing starts at the first row that is at least partly visible and stops at the first row
  // that begins below the viewport. The clip cuts the partly visible rows at the padding.
  const int first = static_cast<int>(offset_ / kComboRowHeight);
  for (int i = first; i < static_cast<int>(items_.size()); ++i) {
    const float top = kComboListPadding + static_cast<float>(i) * kComboRowHeight - offset_;
    if (top >= kComboListPadding + viewport) break;
    const Rect row{kRowInset, top, size.width - 2 * kRowInset, kComboRowHeight};
    // Both the highlighted row and the selected row get the fill; only the selected row also gets
    // the accent bar.
    if (i == highlighted_ || i == selected_) {
      canvas.FillRoundedRect(row, theme.cornerRadius, theme.Get(ThemeColor::SubtleFillHover));
    }
    if (i == selected_) {
      canvas.FillRoundedRect(Rect{kIndicator.x, top + kIndicator.y, kIndicator.width, kIndicator.height},
                             kIndicatorRadius, theme.Get(ThemeColor::Accent));
    }
    const TextLayout& text = layouts_[static_cast<size_t>(i)];
    // The text is centred vertically in the row and rounded to a whole pixel.
    canvas.DrawText(text, Point{kTextLeft, std::round(top + (kComboRowHeight - text.Metrics().height) / 2)},
                    theme.Get(ThemeColor::TextPrimary));
  }
  canvas.PopClip();
  // The thumb is drawn only while the list can scroll. Its length is the viewport squared over the
  // total height, but at least kThumbMinLength. Its top moves from the padding toward the end of
  // the viewport as offset_ goes to MaxOffset. For example, with rows 32 high, 8 visible of 20
  // gives a length of 102.4, and at the end of the scroll the top sits at the padding plus 153.6.
  if (MaxOffset() > 0) {
    const float total = static_cast<float>(items_.size()) * kComboRowHeight;
    const float length = std::max(viewport * viewport / total, kThumbMinLength);
    const float position = kComboListPadding + (viewport - length) * offset_ / MaxOffset();
    Color thumb = theme.Get(ThemeColor::TextSecondary);
    thumb.a *= kThumbAlpha;
    canvas.FillRoundedRect(Rect{size.width - kThumbRight, position, kThumbWidth, length}, 1, thumb);
  }
  canvas.StrokeRect(Rect{0, 0, size.width, size.height}, theme.Get(ThemeColor::ControlBorder),
                    HairlineWidth(canvas.Scale()));
}

// Hovering a row highlights it; moving over the padding or outside the list keeps the last
// highlight.
bool ComboList::OnPointerMove(const PointerEvent& event) {
  const int row = RowAt(event.position);
  if (row >= 0) SetHighlighted(row);
  return true;
}

bool ComboList::OnPointerDown(const PointerEvent&) { return true; }

// Only a left-button release over a row chooses it. onChosen runs through a copy, so the handler
// may reassign it.
bool ComboList::OnPointerUp(const PointerEvent& event) {
  const int row = RowAt(event.position);
  if (row >= 0 && event.button == PointerButton::Left) {
    if (std::function<void(int)> chosen = onChosen) chosen(row);
  }
  return true;
}

bool ComboList::OnWheel(const WheelEvent& event) {
  // A positive deltaY scrolls toward the top, and each unit moves kWheelRows rows. ScrollTo clamps
  // the result.
  ScrollTo(offset_ - event.deltaY * kWheelRows * kComboRowHeight);
  return true;
}

ComboPopup::ComboPopup() {
  Options().title = "ComboList";
  Options().activatable = false;
  Options().followSystemTheme = false;
  list_ = SetRoot(std::make_unique<ComboList>());
}

}  // namespace Quarlo::Widget::Input
