// Button and ToggleButton: measure, paint, the colours of each look, and what a push does.

#include "widget/input/button.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "widget/canvas.h"
#include "widget/control_paint.h"
#include "widget/host.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

// Added between icon and text only when the button has both (see Widths), so an icon-only or
// text-only button has no gap.
constexpr float kIconTextGap = 8;
// Room kept free at the right for the trailing glyph; the glyph itself is kTrailingGlyphSize wide
// and sits one padding in from the right edge.
constexpr float kTrailingWidth = 18;
constexpr float kTrailingGlyphSize = 10;
// Added to the taller of icon and text, but the measured height never drops below the theme's
// control height.
constexpr float kVerticalPadding = 10;
constexpr float kMinimumTextButtonWidth = 32;
// A pressed accent button dims its text to this share of its alpha.
constexpr float kPressedAccentTextAlpha = 0.8f;

// Applied on both the left and the right of the content.
float Padding(const Theme& theme) { return theme.Metric(ThemeMetric::ButtonPadding); }

// Rounds fractional text metrics up so the measured size never clips the text by a fraction of a
// DIP.
Size CeilSize(Size size) { return Size{std::ceil(size.width), std::ceil(size.height)}; }

// The accent look: accent buttons, default Standard buttons and checked toggle buttons.
ControlColors AccentColors(const Theme& theme, bool enabled, bool pressed, bool hovered,
                           bool dimPressedText) {
  // Accent buttons never draw a border; only the background and text colours follow the state.
  ControlColors colors;
  colors.background = theme.Get(!enabled  ? ThemeColor::AccentDisabled
                                : pressed ? ThemeColor::AccentPressed
                                : hovered ? ThemeColor::AccentHover
                                          : ThemeColor::Accent);
  colors.border = kNoColor;
  if (!enabled) {
    colors.foreground = theme.Get(ThemeColor::TextOnAccentDisabled);
  } else {
    const Color text = theme.Get(ThemeColor::TextOnAccent);
    // With dimming on, a pressed button whose text alpha is 1.0 draws it at 0.8; checked toggle
    // buttons pass false and keep full alpha.
    colors.foreground = pressed && dimPressedText ? text.WithAlpha(text.a * kPressedAccentTextAlpha) : text;
  }
  return colors;
}

ThemeColor PlainText(bool enabled, bool pressed) {
  return !enabled ? ThemeColor::TextDisabled : pressed ? ThemeColor::TextSecondary : ThemeColor::TextPrimary;
}

}  // namespace

Button::Button(const std::string& text, ButtonStyle style) : ButtonBase(text, Role::Button), style_(style) {}

// A plain Button is never checked; ToggleButton overrides this, and ColorTargets and Widths rely
// on the virtual call to pick the checked looks.
bool Button::IsChecked() const { return false; }

void Button::SetIcon(char32_t codePoint) {
  iconGlyph_ = codePoint;
  InvalidateMeasure();
}

void Button::SetIconSize(float size) {
  iconSize_ = size;
  InvalidateMeasure();
  InvalidateVisual();
}

void Button::SetTrailingGlyph(char32_t codePoint) {
  trailingGlyph_ = codePoint;
  InvalidateMeasure();
  InvalidateVisual();
}

void Button::SetDefault(bool value) {
  isDefault_ = value;
  RefreshColors(true);
}

void Button::SetStyle(ButtonStyle value) {
  style_ = value;
  RefreshColors(true);
}

// A size of zero or below means no explicit size, so the theme's button icon size is used.
float Button::IconSize() const {
  return iconSize_ > 0 ? iconSize_ : GetTheme().Metric(ThemeMetric::ButtonIconSize);
}

// Does nothing when the button or any ancestor is disabled. The callback is copied before the call
// so that replacing onClick inside it cannot destroy the running function.
void Button::Click() {
  if (!IsEnabledInTree()) return;
  // The handler may replace the callback or take the button out of its window.
  const std::shared_ptr<Detail::WidgetLink> self = Link();
  if (onClick) {
    auto callback = onClick;
    callback();
  }
  // The link's widget becomes null when the button was destroyed by the callback; then it must not
  // touch its host. A dialogResult of 0 ends no modal loop.
  if (self->widget == nullptr || dialogResult == 0) return;
  if (Host* host = GetHost()) host->EndModal(dialogResult);
}

bool Button::ActivatesOnEnter() const { return true; }
const char* Button::ClassName() const { return "Button"; }

// Looks are chosen in order: checked subtle, checked, subtle, accent or default, then the standard
// look, so a checked toggle ignores isDefault_.
ControlColors Button::ColorTargets() const {
  const Theme& theme = GetTheme();
  const bool enabled = IsEnabledInTree();
  const bool pressed = IsPressed();
  const bool hovered = IsHovered();
  const bool subtle = style_ == ButtonStyle::Subtle;
  if (IsChecked() && subtle) {
    // A checked subtle button fills its background only while enabled and shows its checked state
    // through accent-coloured text.
    return ControlColors{enabled ? theme.Get(ThemeColor::SubtleFillPressed) : kNoColor, kNoColor,
                         theme.Get(enabled ? ThemeColor::Accent : ThemeColor::TextDisabled)};
  }
  if (IsChecked()) return AccentColors(theme, enabled, pressed, hovered, false);
  if (subtle) {
    const Color background = pressed   ? theme.Get(ThemeColor::SubtleFillPressed)
                             : hovered ? theme.Get(ThemeColor::SubtleFillHover)
                                       : kNoColor;
    return ControlColors{background, kNoColor, theme.Get(PlainText(enabled, pressed))};
  }
  if (style_ == ButtonStyle::Accent || isDefault_)
    return AccentColors(theme, enabled, pressed, hovered, true);
  ControlColors colors;
  colors.background = theme.Get(!enabled  ? ThemeColor::ControlFillDisabled
                                : pressed ? ThemeColor::ControlFillPressed
                                : hovered ? ThemeColor::ControlFillHover
                                          : ThemeColor::ControlFill);
  colors.border = theme.Get(enabled ? ThemeColor::ControlBorder : ThemeColor::Divider);
  colors.foreground = theme.Get(PlainText(enabled, pressed));
  return colors;
}

void Button::FormatText(ControlText& text) const {
  text.SetFormat(BodyTextStyle(GetTheme()), TextOptions{.trimming = TextTrimming::CharacterEllipsis});
}

Button::ContentWidths Button::Widths() const {
  ContentWidths widths;
  widths.icon = iconGlyph_ != 0 ? IconSize() : 0;
  widths.gap = iconGlyph_ != 0 && !DisplayText().empty() ? kIconTextGap : 0;
  widths.trailing = trailingGlyph_ != 0 ? kTrailingWidth : 0;
  return widths;
}

// Example: width 120, padding 12, icon 16, gap 8, no trailing glyph gives 120 - 24 - 16 - 8 = 72
// for the text; too narrow a width clamps to 0, and an infinite width stays unbounded.
float Button::TextRoom(float width) const {
  const ContentWidths widths = Widths();
  if (std::isinf(width)) return kUnbounded;
  return std::max(width - 2 * Padding(GetTheme()) - widths.icon - widths.gap - widths.trailing, 0.0f);
}

// Example: text 40 by 19, icon 16, gap 8, padding 12, control height 32: height is max(max(16, 19)
// + 10, 32) = 32 and width max(32, 40 + 16 + 8 + 24) = 88.
Size Button::MeasureOverride(Size available) {
  const Theme& theme = GetTheme();
  const ContentWidths widths = Widths();
  const TextLayout& layout = FormattedText().LayoutFor(Size{TextRoom(available.width), kUnbounded});
  const Size text = layout ? CeilSize(layout.Metrics()) : Size{};
  const float height = std::max(std::max(widths.icon, text.height) + kVerticalPadding, theme.controlHeight);
  // A button without text is at least as wide as it is high, so an icon-only button is not
  // narrower than a square.
  const float minimum = DisplayText().empty() ? theme.controlHeight : kMinimumTextButtonWidth;
  const float content = text.width + widths.icon + widths.gap + widths.trailing + 2 * Padding(theme);
  return Size{std::max(minimum, content), height};
}

void Button::Paint(Canvas& canvas) {
  const Theme& theme = GetTheme();
  const Size size = ActualSize();
  const Rect bounds{0, 0, size.width, size.height};
  const ControlColors colors = CurrentColors();
  canvas.FillRoundedRect(bounds, theme.cornerRadius, colors.background);
  if (IsVisibleBorder(colors.border)) {
    canvas.StrokeRoundedRect(bounds, theme.cornerRadius, colors.border, HairlineWidth(canvas.Scale()));
  }

  const ContentWidths widths = Widths();
  const float room = TextRoom(size.width);
  ControlText& text = FormattedText();
  const TextLayout& layout = text.LayoutFor(Size{room, kUnbounded});
  const Size textSize = layout ? layout.Metrics() : Size{};
  // The text is trimmed with an ellipsis, so it never takes more than the room left for it.
  const float textWidth = std::min(textSize.width, room);
  // Icon and text are centred as one block in the width left of the trailing glyph. Example: width
  // 100, trailing 18, icon 16, gap 8, text 40 gives floor((100 - 18 - 64) / 2) = 9.
  float x = std::floor((size.width - widths.trailing - (widths.icon + widths.gap + textWidth)) * 0.5f);

  if (trailingGlyph_ != 0) {
    const Rect glyph{size.width - Padding(theme) - kTrailingGlyphSize,
                     (size.height - kTrailingGlyphSize) * 0.5f, kTrailingGlyphSize, kTrailingGlyphSize};
    canvas.DrawIcon(trailingGlyph_, glyph, kTrailingGlyphSize, colors.foreground);
  }
  if (iconGlyph_ != 0) {
    const float icon = widths.icon;
    canvas.DrawIcon(iconGlyph_, Rect{x, (size.height - icon) * 0.5f, icon, icon}, icon, colors.foreground);
    x += widths.icon + widths.gap;
  }
  text.Draw(canvas, *this, Point{x, std::floor((size.height - textSize.height) * 0.5f)}, colors.foreground);
}

ToggleButton::ToggleButton(const std::string& text, ButtonStyle style) : Button(text, style) {}

bool ToggleButton::IsChecked() const { return checked_; }

// Setting the same value again does nothing, so onToggled fires only on a real change, after the
// new state is shown.
void ToggleButton::SetChecked(bool value) {
  if (value == checked_) return;
  checked_ = value;
  ShowToggleState();
  if (onToggled) {
    auto callback = onToggled;
    callback(checked_);
  }
}

// The toggle happens before the click: onClick and any dialog result see the new checked state.
// Button::Click is skipped when onToggled destroyed the button.
void ToggleButton::Click() {
  if (!IsEnabledInTree()) return;
  const std::shared_ptr<Detail::WidgetLink> self = Link();
  SetChecked(!checked_);
  if (self->widget != nullptr) Button::Click();
}

Quarlo::Widget::ToggleState ToggleButton::ToggleState() const {
  return checked_ ? ToggleState::On : ToggleState::Off;
}
bool ToggleButton::SupportsInvoke() const { return false; }
bool ToggleButton::Toggle() { return Invoke(); }
const char* ToggleButton::ClassName() const { return "ToggleButton"; }

}  // namespace Quarlo::Widget::Input
