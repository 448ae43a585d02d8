// NavTab: the navigation entry's size and look; it switches colours at once instead of fading them.

#include "widget/input/nav_tab.h"

#include <algorithm>
#include <cmath>

#include "widget/canvas.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

// Width reported when the measure pass offers an infinite width; the height is always kHeight.
constexpr float kUnboundedWidth = 140;
constexpr float kHeight = 36;
constexpr float kRadius = 4;
constexpr float kIndicatorWidth = 3;
constexpr float kIndicatorHeight = 16;
constexpr float kIndicatorRadius = 1.5f;
constexpr float kTextLeft = 14;
// The text gets the actual width minus this inset, so with kTextLeft of 14 about 10 units stay
// free on the right.
constexpr float kTextRoomInset = 24;

}  // namespace

NavTab::NavTab(const std::string& text, const std::string& groupName) : RadioButton(text, groupName) {}

const char* NavTab::ClassName() const { return "NavTab"; }

// Paint reads every colour from the theme and the current state on each pass, so a repaint is all
// a state or colour change needs; no in-between colours are stored.
void NavTab::OnVisualStateChanged() { InvalidateVisual(); }
void NavTab::RefreshColors(bool) { InvalidateVisual(); }

void NavTab::FormatText(ControlText& text) const {
  // Text too long for its room is cut at a character and ends in an ellipsis instead of
  // overflowing.
  text.SetFormat(BodyTextStyle(GetTheme()), TextOptions{.trimming = TextTrimming::CharacterEllipsis});
}

Size NavTab::MeasureOverride(Size available) {
  return Size{std::isinf(available.width) ? kUnboundedWidth : available.width, kHeight};
}

void NavTab::Paint(Canvas& canvas) {
  const Theme& theme = GetTheme();
  const Size size = ActualSize();
  // The pressed fill can only show while the tab is also checked or hovered, because the fill is
  // drawn only then.
  if (IsChecked() || IsHovered()) {
    canvas.FillRoundedRect(
        Rect{0, 0, size.width, size.height}, kRadius,
        theme.Get(IsPressed() ? ThemeColor::SubtleFillPressed : ThemeColor::SubtleFillHover));
  }
  if (IsChecked()) {
    // The accent bar is centred vertically at the left edge: at height 36 its top is floor(18 - 8)
    // = 10, so it spans 10 to 26.
    canvas.FillRoundedRect(
        Rect{0, std::floor(size.height * 0.5f - kIndicatorHeight * 0.5f), kIndicatorWidth, kIndicatorHeight},
        kIndicatorRadius, theme.Get(ThemeColor::Accent));
  }
  ControlText& text = FormattedText();
  // Clamped at 0 so a tab narrower than 24 asks for an empty layout width rather than a negative
  // one.
  const TextLayout& layout = text.LayoutFor(Size{std::max(size.width - kTextRoomInset, 0.0f), size.height});
  // With no usable layout only the text is skipped; the fill and bar are already painted.
  if (!layout) return;
  const Color color = theme.Get(IsEnabledInTree() ? ThemeColor::TextPrimary : ThemeColor::TextDisabled);
  text.Draw(canvas, *this, Point{kTextLeft, std::floor((size.height - layout.Metrics().height) * 0.5f)},
            color);
}

void NavTab::PaintOverlay(Canvas& canvas) {
  // The focus ring goes in the overlay, after Paint, so it sits on top of the fill and text.
  if (!IsFocusVisualShown()) return;
  const Theme& theme = GetTheme();
  const Size size = ActualSize();
  canvas.StrokeRoundedRect(Rect{0, 0, size.width, size.height}, kRadius,
                           theme.Get(ThemeColor::StrongForeground), theme.Metric(ThemeMetric::FocusWidth));
}

}  // namespace Quarlo::Widget::Input
