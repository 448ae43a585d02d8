// NumberBox: the value and its text, stepping by keys, wheel and spin buttons, and the overlay it draws over
// its inner text box.

#include "widget/input/number_box.h"

#include <algorithm>
#include <cmath>

#include "widget/canvas.h"
#include "widget/events.h"
#include "widget/input/control_text.h"
#include "widget/input/number_text.h"
#include "widget/input/text_box.h"
#include "widget/input/virtual_keys.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

// Right inset kept free of text when spin buttons show; the buttons span width - 25 to width - 3.
constexpr float kSpinRoom = 26;
constexpr float kSpinFromRight = 25;
constexpr float kSpinWidth = 22;
constexpr float kSpinTop = 3;
constexpr float kSuffixPadding = 8;
constexpr float kSuffixGap = 2;
constexpr float kUnboundedWidth = 160;
constexpr char32_t kUpGlyph = 0xE70E;
constexpr char32_t kDownGlyph = 0xE70D;
constexpr float kGlyphSize = 8;
// A held spin button steps once at once, again after 0.45 s, then every 0.07 s until release.
constexpr double kFirstRepeatSeconds = 0.45;
constexpr double kRepeatSeconds = 0.07;

}  // namespace

NumberBox::NumberBox() {
  role = Role::Edit;
  // The outer widget is not a tab stop; OnPointerDown gives focus to box_.
  tabStop = false;
  auto box = std::make_unique<TextBox>();
  // box_ is a plain pointer to the child given to AddChild and is never null after construction.
  box_ = AddChild(std::move(box));
  box_->contextMenuEnabled = true;
  // The two flags are worked out on each keystroke, so later SetRange or SetDecimals calls change
  // which characters are let through.
  box_->charFilter = [this](char32_t c) { return IsNumberCharacter(c, minimum_<0, decimals_> 0); };
  box_->validator = [this](const std::string& text) { return Validate(text); };
  // Leaving the field commits the text, so a typed number is not lost when focus moves elsewhere.
  box_->onFocusLost = [this] { Commit(); };
  // The initial value of 0 appears as text before any setter runs.
  ShowValue();
}

NumberBox::~NumberBox() { StopRepeat(); }

const char* NumberBox::ClassName() const { return "NumberBox"; }
std::string NumberBox::ValueText() const { return box_->GetText(); }
bool NumberBox::SupportsValue() const { return true; }
bool NumberBox::IsReadOnly() const { return box_->ReadOnlyText(); }
bool NumberBox::Writable() const { return !box_->ReadOnlyText() && IsEnabledInTree(); }

RangeInfo NumberBox::Range() const {
  RangeInfo info;
  info.supported = true;
  info.minimum = minimum_;
  info.maximum = maximum_;
  info.value = value_;
  return info;
}

Access::TextSpan NumberBox::CaretAndSelection() const { return box_->CaretAndSelection(); }
bool NumberBox::SelectText(Access::TextSpan span) { return box_->SelectText(span); }

// Returns true even when the text did not parse; Commit then puts the old value's text back.
bool NumberBox::SetValueText(const std::string& text) {
  if (!Writable()) return false;
  box_->SetText(text);
  Commit();
  return true;
}

std::string NumberBox::Validate(const std::string& text) const {
  // Empty text shows no error; Commit keeps the old value for it.
  if (text.empty()) return {};
  const std::optional<double> number = ParseNumber(text, suffix_);
  // Text that does not parse and text outside the range get the same message; for range 0..100,
  // "150" shows it.
  return number && *number >= minimum_ && *number <= maximum_ ? std::string() : outOfRangeMessage;
}

void NumberBox::ShowValue() { box_->SetText(FormatNumber(value_, decimals_)); }

// The text is formatted again even when the value does not change, so stray typed text is
// replaced. With range 0..100 and value 100, SetValue(130) clamps to 100, raises no event and
// resets the text.
void NumberBox::SetValue(double value, bool notify) {
  const double clamped = std::clamp(value, minimum_, maximum_);
  const bool changed = clamped != value_;
  value_ = clamped;
  ShowValue();
  InvalidateVisual();
  if (changed) RaiseAutomationEvent(AutomationEvent::RangeValueChanged);
  if (changed && notify) {
    // Copying the callback lets it replace onValueChanged while it runs without destroying the
    // function being called.
    if (auto callback = onValueChanged) callback(value_);
  }
}

void NumberBox::SetRange(double minimum, double maximum) {
  minimum_ = minimum;
  maximum_ = std::max(minimum, maximum);
  // A value moved by the new range raises no automation event and does not call onValueChanged.
  value_ = std::clamp(value_, minimum_, maximum_);
  ShowValue();
  InvalidateVisual();
}

void NumberBox::SetDecimals(int decimals) {
  // Negative counts act as 0.
  decimals_ = std::max(decimals, 0);
  ShowValue();
}

void NumberBox::SetSuffix(std::string suffix) {
  suffix_ = std::move(suffix);
  UpdateInsets();
}

void NumberBox::SetShowSpinButtons(bool show) {
  showSpinButtons_ = show;
  UpdateInsets();
}

void NumberBox::UpdateInsets() {
  // The suffix's measured width is rounded up and padded; a width of 17.3 gives 18 + 8 = 26.
  suffixWidth_ =
      suffix_.empty()
          ? 0
          : std::ceil(TextLayout::Measure(suffix_, BodyTextStyle(GetTheme()), kUnbounded, {}).width) +
                kSuffixPadding;
  // The text box's second inset keeps typed text clear of the suffix and the spin buttons drawn in
  // PaintOverlay.
  box_->SetInsets(0, suffixWidth_ + (showSpinButtons_ ? kSpinRoom : 0));
  InvalidateVisual();
}

// A theme change can change the body font, so the suffix is measured again.
void NumberBox::OnThemeChanged() { UpdateInsets(); }

bool NumberBox::Commit() {
  const std::string text = box_->GetText();
  // Text that does not parse, such as "abc", leaves the value as it is and has its text formatted
  // again.
  const std::optional<double> number = text.empty() ? std::nullopt : ParseNumber(text, suffix_);
  if (number) {
    SetValue(*number, true);
  } else {
    ShowValue();
  }
  box_->SetError({});
  return number.has_value();
}

void NumberBox::Step(int direction, bool large) {
  // Committing first makes a step start from the typed number: typing 42 and pressing Up gives 43,
  // not the old value plus 1.
  Commit();
  const double step = large ? largeStep : smallStep;
  SetValue(value_ + (direction > 0 ? step : -step), true);
  // Selecting all lets the next typed number replace the stepped one.
  box_->SelectAll();
}

// --- Keys and wheel ---

bool NumberBox::OnKeyDown(const KeyEvent& event) {
  // Ctrl and Alt combinations and read-only fields are passed on untouched.
  if ((event.modifiers & (Modifier::Ctrl | Modifier::Alt)) != 0 || box_->ReadOnlyText()) return false;
  switch (event.key) {
    case Vk::Enter:
      // Enter takes the typed number over and goes on, so that a dialog's default button still answers it.
      Commit();
      return false;
    case Vk::PageUp:
      Step(1, true);
      return true;
    case Vk::PageDown:
      Step(-1, true);
      return true;
    case Vk::Up:
      Step(1, false);
      return true;
    case Vk::Down:
      Step(-1, false);
      return true;
    default:
      return false;
  }
}

bool NumberBox::OnWheel(const WheelEvent& event) {
  // Only one small step is taken per event, however large deltaY is; the wheel is ignored unless
  // the inner box has focus.
  if (!box_->IsFocused() || box_->ReadOnlyText() || event.deltaY == 0) return false;
  Step(event.deltaY > 0 ? 1 : -1, false);
  return true;
}

// --- Spin buttons ---

Rect NumberBox::PartRect(SpinPart part) const {
  const Size size = ActualSize();
  // The space between the top and bottom margins of 3 is split in two; at height 32 each button is
  // 13 high, Up at y 3 and Down at y 16.
  const float height = std::max((size.height - 2 * kSpinTop) / 2, 0.0f);
  const float y = part == SpinPart::Up ? kSpinTop : kSpinTop + height;
  return Rect{size.width - kSpinFromRight, y, kSpinWidth, height};
}

SpinPart NumberBox::PartAt(Point local) const {
  if (!showSpinButtons_ || !IsEnabledInTree()) return SpinPart::None;
  if (PartRect(SpinPart::Up).Contains(local)) return SpinPart::Up;
  if (PartRect(SpinPart::Down).Contains(local)) return SpinPart::Down;
  return SpinPart::None;
}

bool NumberBox::AtLimit(SpinPart part) const {
  return part == SpinPart::Up ? value_ >= maximum_ : value_ <= minimum_;
}

Widget* NumberBox::HitTest(Point local) {
  // The spin button areas are claimed by the NumberBox itself, so presses there reach
  // OnPointerDown and not the inner box.
  if (IsVisible() && PartAt(local) != SpinPart::None) return this;
  return Widget::HitTest(local);
}

bool NumberBox::OnPointerDown(const PointerEvent& event) {
  const SpinPart part = PartAt(event.position);
  if (event.button != PointerButton::Left || part == SpinPart::None || box_->ReadOnlyText()) return false;
  box_->Focus(FocusReason::Pointer);
  pressedPart_ = part;
  // Capture makes sure the release reaches OnPointerUp even when it happens outside the button.
  CapturePointer();
  Step(part == SpinPart::Up ? 1 : -1, false);
  // Any earlier timer is cancelled so only one repeat chain runs at a time.
  StopRepeat();
  repeatTimer_ = StartTimer(
      kFirstRepeatSeconds,
      [this] {
        // This one-shot timer has fired, so its id is cleared before a repeating timer takes its
        // place.
        repeatTimer_ = 0;
        // A release before the delay ends leaves pressedPart_ as None, and no repeat starts.
        if (pressedPart_ == SpinPart::None) return;
        RepeatStep();
        repeatTimer_ = StartTimer(
            kRepeatSeconds, [this] { RepeatStep(); }, true);
      },
      false);
  InvalidateVisual();
  return true;
}

void NumberBox::RepeatStep() {
  if (pressedPart_ == SpinPart::None) return;
  Step(pressedPart_ == SpinPart::Up ? 1 : -1, false);
}

void NumberBox::StopRepeat() {
  // Ids of 0 mean no timer is running, so only a real id is cancelled.
  if (repeatTimer_ != 0) CancelTimer(repeatTimer_);
  repeatTimer_ = 0;
}

bool NumberBox::OnPointerUp(const PointerEvent& event) {
  if (event.button != PointerButton::Left || pressedPart_ == SpinPart::None) return false;
  pressedPart_ = SpinPart::None;
  StopRepeat();
  ReleasePointerCapture();
  InvalidateVisual();
  return true;
}

bool NumberBox::OnPointerMove(const PointerEvent& event) {
  const SpinPart part = PartAt(event.position);
  // Returns false even on a change so the move still reaches other handlers; it repaints only when
  // the hovered button changes.
  if (part == hoverPart_) return false;
  hoverPart_ = part;
  InvalidateVisual();
  return false;
}

void NumberBox::OnPointerLeave() {
  hoverPart_ = SpinPart::None;
  InvalidateVisual();
}

// Losing capture ends the press and the repeat just as a release would, but without releasing
// capture again.
void NumberBox::OnCaptureLost() {
  pressedPart_ = SpinPart::None;
  StopRepeat();
  InvalidateVisual();
}

// --- Layout and overlay ---

Size NumberBox::MeasureOverride(Size available) {
  // An unbounded width becomes 160; the height is whatever the inner box wants.
  if (std::isinf(available.width)) available.width = kUnboundedWidth;
  box_->Measure(available);
  return Size{available.width, box_->DesiredSize().height};
}

// The inner box fills the whole widget; the suffix and buttons are painted over its inset right
// edge.
void NumberBox::ArrangeOverride(Size final) { box_->Arrange(Rect{0, 0, final.width, final.height}); }

void NumberBox::PaintOverlay(Canvas& canvas) {
  const Theme& theme = GetTheme();
  const Size size = ActualSize();
  const bool enabled = IsEnabledInTree();
  if (!suffix_.empty()) {
    const TextLayout suffix =
        TextLayout::Create(suffix_, BodyTextStyle(theme), Size{kUnbounded, kUnbounded}, {});
    // With width 160, spin buttons shown and a suffix width of 26, the suffix starts at 160 - 26 -
    // 26 + 2 = 110.
    const float x = size.width - (showSpinButtons_ ? kSpinRoom : 0) - suffixWidth_ + kSuffixGap;
    canvas.DrawText(suffix, Point{x, std::floor((size.height - suffix.Metrics().height) / 2)},
                    theme.Get(enabled ? ThemeColor::TextSecondary : ThemeColor::TextDisabled));
  }
  if (!showSpinButtons_) return;
  for (SpinPart part : {SpinPart::Up, SpinPart::Down}) {
    const Rect rect = PartRect(part);
    // A button at its limit is greyed and gets no hover or pressed fill, even though a press there
    // is still handled.
    const bool active = enabled && !AtLimit(part);
    if (active && (part == hoverPart_ || part == pressedPart_)) {
      canvas.FillRoundedRect(
          Rect{rect.x + 1, rect.y + 1, 20, std::max(rect.height - 2, 0.0f)}, theme.cornerRadius - 1,
          theme.Get(part == pressedPart_ ? ThemeColor::SubtleFillPressed : ThemeColor::SubtleFillHover));
    }
    canvas.DrawIcon(part == SpinPart::Up ? kUpGlyph : kDownGlyph, rect, kGlyphSize,
                    theme.Get(active ? ThemeColor::TextSecondary : ThemeColor::TextDisabled));
  }
}

}  // namespace Quarlo::Widget::Input
