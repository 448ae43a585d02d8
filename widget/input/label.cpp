// Label: the theme's text styles, measure and paint of wrapped or trimmed text, and the access key.

#include "widget/input/label.h"

#include <cmath>

#include "widget/host.h"

namespace Quarlo::Widget::Input {
namespace {

constexpr float kTitleSize = 28;
constexpr int32_t kRegularWeight = 400;
constexpr int32_t kSemiboldWeight = 600;

}  // namespace

// Access-key parsing starts off, matching useAccessKey_'s default; SetUseAccessKey parses the same
// text again later.
Label::Label(const std::string& text, LabelStyle style) : style_(style) {
  role = Role::Text;
  tabStop = false;
  text_.SetText(text, false);
}

void Label::SetText(const std::string& text) {
  // The current access-key setting decides whether "&" is parsed. The name event follows because
  // AccessibleName falls back to the display text.
  text_.SetText(text, useAccessKey_);
  InvalidateMeasure();
  InvalidateVisual();
  RaiseAutomationEvent(AutomationEvent::NameChanged);
}

void Label::SetTone(TextTone value) {
  // Only the colour changes, so the size stays and a repaint is enough.
  tone_ = value;
  InvalidateVisual();
}

void Label::SetWrap(bool value) {
  // MeasureOverride bounds the width only when wrapping or trimming, so this changes the measured
  // size.
  wrap_ = value;
  InvalidateMeasure();
}

void Label::SetEllipsis(bool value) {
  ellipsis_ = value;
  InvalidateMeasure();
}

void Label::SetTextAlignment(TextAlignment value) {
  // Alignment moves text within the width already measured. Paint calls Reformat, so the repaint
  // picks it up.
  alignment_ = value;
  InvalidateVisual();
}

void Label::SetStyle(LabelStyle value) {
  // Style and bold change font size and weight, and with them the measured size.
  style_ = value;
  InvalidateMeasure();
}

void Label::SetBold(bool value) {
  bold_ = value;
  InvalidateMeasure();
}

void Label::SetUseAccessKey(bool value) {
  useAccessKey_ = value;
  // A copy, so the argument does not refer into the text that SetText replaces.
  text_.SetText(std::string(text_.Text()), value);
  InvalidateMeasure();
}

// Holds the widget's link rather than the pointer; Target and OnAccessKey read the widget back
// through it.
void Label::SetTarget(Widget* target) { target_ = target ? target->Link() : nullptr; }

Widget* Label::Target() const { return target_ ? target_->widget : nullptr; }

TextStyle Label::TextStyleFor(const Theme& theme) const {
  TextStyle style;
  style.weight = kRegularWeight;
  // Title uses the fixed kTitleSize rather than a theme metric. Body, and any other value, takes
  // the body size.
  switch (style_) {
    case LabelStyle::Caption:
      style.size = theme.Metric(ThemeMetric::CaptionTextSize);
      break;
    case LabelStyle::Subtitle:
      style.size = theme.Metric(ThemeMetric::SubtitleTextSize);
      style.weight = kSemiboldWeight;
      break;
    case LabelStyle::Title:
      style.size = kTitleSize;
      style.weight = kSemiboldWeight;
      break;
    default:
      style.size = theme.Metric(ThemeMetric::BodyTextSize);
      break;
  }
  // Bold only changes Body and Caption, since Subtitle and Title are already semibold.
  if (bold_) style.weight = kSemiboldWeight;
  return style;
}

void Label::Reformat() {
  // Runs on every measure and paint, so a change of style, options or theme reaches the text cache
  // before any layout is asked for.
  TextOptions options;
  options.alignment = alignment_;
  options.wrapping = wrap_ ? TextWrapping::Wrap : TextWrapping::None;
  options.trimming = ellipsis_ ? TextTrimming::CharacterEllipsis : TextTrimming::None;
  text_.SetFormat(TextStyleFor(GetTheme()), options);
}

char16_t Label::AccessKey() const { return useAccessKey_ ? text_.AccessKey() : 0; }

std::string Label::AccessibleName() const {
  std::string name = Widget::AccessibleName();
  return name.empty() ? text_.Display() : name;
}

const char* Label::ClassName() const { return "Label"; }

Widget* Label::NextFocusable() const {
  // Without a parent, the walk covers only the label's own subtree.
  Widget* scope = Parent() != nullptr ? Parent() : const_cast<Label*>(this);
  Widget* found = nullptr;
  bool passed = false;
  // Only widgets visited after the label count, and the first focusable one wins; the result is
  // null if none follows.
  ForEachInTree(scope, [&](Widget* w) {
    if (w == this) {
      passed = true;
    } else if (passed && found == nullptr && w->CanTakeFocus()) {
      found = w;
    }
  });
  return found;
}

void Label::OnAccessKey() {
  // An explicit target comes first. Without one, or when the link names no widget, focus goes to
  // the next focusable widget.
  Widget* target = target_ ? target_->widget : nullptr;
  if (target == nullptr) target = NextFocusable();
  if (target != nullptr) target->Focus(FocusReason::Keyboard);
}

// Text sizes come from theme metrics, so a new theme can change the measured size.
void Label::OnThemeChanged() { InvalidateMeasure(); }
// Cached layouts are dropped, and LayoutFor builds them again at the new scale.
void Label::OnScaleChanged() { text_.Drop(); }

Size Label::MeasureOverride(Size available) {
  Reformat();
  // A plain label gets an unbounded width and reports its natural single-line width. Wrapping or
  // trimming needs the offered width to break or cut at.
  const float width = wrap_ || ellipsis_ ? available.width : kUnbounded;
  const TextLayout& layout = text_.LayoutFor(Size{width, kUnbounded});
  if (!layout) return {};
  const Size size = layout.Metrics();
  // Rounded up to whole DIPs so the text isn't clipped: 57.3 by 18.6 becomes 58 by 19. An empty
  // layout measures as zero.
  return Size{std::ceil(size.width), std::ceil(size.height)};
}

void Label::Paint(Canvas& canvas) {
  Reformat();
  // Laid out at the arranged size, so wrapping and trimming use the width actually given.
  const TextLayout& layout = text_.LayoutFor(ActualSize());
  if (!layout) return;
  const Theme& theme = GetTheme();
  // The disabled colour applies when the label or any ancestor is disabled.
  text_.Draw(canvas, *this, Point{},
             IsEnabledInTree() ? theme.Tone(tone_) : theme.Get(ThemeColor::TextDisabled));
}

}  // namespace Quarlo::Widget::Input
