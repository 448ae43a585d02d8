// ChoiceButton: the box-and-text layout and the box colours of check boxes and radio buttons.

#include "widget/input/choice_button.h"

#include <algorithm>
#include <cmath>

#include "widget/canvas.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

constexpr float kBoxTextGap = 8;
constexpr float kVerticalPadding = 8;

}  // namespace

ChoiceButton::ChoiceButton(const std::string& text, Quarlo::Widget::Role accessibleRole)
    : ButtonBase(text, accessibleRole) {}

// Enter never pushes a check box. Space, the pointer, the access key and Invoke still do.
bool ChoiceButton::ActivatesOnEnter() const { return false; }

float ChoiceButton::BoxSize() const { return GetTheme().Metric(ThemeMetric::ChoiceBoxSize); }

// The box sits at the left edge, centred vertically and floored to whole DIPs. A height of 33 with
// a 20 box gives y = floor(6.5) = 6.
Rect ChoiceButton::BoxRect() const {
  const float box = BoxSize();
  return Rect{0, std::floor((ActualSize().height - box) * 0.5f), box, box};
}

// An on control uses the accent family with no border. Otherwise it uses the control fill with a
// border. In both cases disabled wins over pressed, and pressed wins over hovered.
ControlColors ChoiceButton::ColorTargets() const {
  const Theme& theme = GetTheme();
  const bool enabled = IsEnabledInTree();
  const bool pressed = IsPressed();
  const bool hovered = IsHovered();
  if (IsOn()) {
    return ControlColors{theme.Get(!enabled  ? ThemeColor::AccentDisabled
                                   : pressed ? ThemeColor::AccentPressed
                                   : hovered ? ThemeColor::AccentHover
                                             : ThemeColor::Accent),
                         kNoColor,
                         theme.Get(enabled ? ThemeColor::TextOnAccent : ThemeColor::TextOnAccentDisabled)};
  }
  // The glyph fades out in its own colour rather than through black.
  return ControlColors{theme.Get(!enabled  ? ThemeColor::ControlFillDisabled
                                 : pressed ? ThemeColor::ControlFillPressed
                                 : hovered ? ThemeColor::ControlFillHover
                                           : ThemeColor::ControlFill),
                       theme.Get(enabled ? ThemeColor::StrongBorder : ThemeColor::Divider),
                       theme.Get(ThemeColor::TextOnAccent).WithAlpha(0)};
}

void ChoiceButton::FormatText(ControlText& text) const {
  text.SetFormat(BodyTextStyle(GetTheme()), TextOptions{.wrapping = TextWrapping::Wrap});
}

// An infinite available width stays unbounded so text is not wrapped. Otherwise the text gets what
// is left after the box and gap, never below 0. For example, 200 wide with a 20 box leaves 172.
Size ChoiceButton::MeasureOverride(Size available) {
  const Theme& theme = GetTheme();
  const float box = BoxSize();
  if (DisplayText().empty()) return Size{box, theme.controlHeight};
  const float room =
      std::isinf(available.width) ? kUnbounded : std::max(available.width - box - kBoxTextGap, 0.0f);
  const TextLayout& layout = FormattedText().LayoutFor(Size{room, kUnbounded});
  // Text that yields no layout still reserves the box and the gap.
  if (!layout) return Size{box + kBoxTextGap, theme.controlHeight};
  const Size text = layout.Metrics();
  // The height is the text plus 8 of padding, but never less than the theme's control height.
  return Size{box + std::ceil(text.width) + kBoxTextGap,
              std::max(std::ceil(text.height) + kVerticalPadding, theme.controlHeight)};
}

void ChoiceButton::PaintText(Canvas& canvas) {
  const Size size = ActualSize();
  const float left = BoxSize() + kBoxTextGap;
  ControlText& text = FormattedText();
  // The layout width here must match what MeasureOverride allowed, so wrapping at paint time
  // agrees with the measured size.
  const TextLayout& layout = text.LayoutFor(Size{std::max(size.width - left, 0.0f), kUnbounded});
  if (!layout) return;
  const Theme& theme = GetTheme();
  const Color color = theme.Get(IsEnabledInTree() ? ThemeColor::TextPrimary : ThemeColor::TextDisabled);
  // The text is centred vertically in the whole control and floored, as the box is.
  text.Draw(canvas, *this, Point{left, std::floor((size.height - layout.Metrics().height) * 0.5f)}, color);
}

}  // namespace Quarlo::Widget::Input
