// Slider: value snapping, the thumb geometry, pointer dragging, key and wheel steps, and its paint.

#include "widget/input/slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "widget/canvas.h"
#include "widget/control_paint.h"
#include "widget/events.h"
#include "widget/input/virtual_keys.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

// The thumb is a 20-unit circle. The track is a 4-unit bar with corners of radius 2.
constexpr float kThumbDiameter = 20;
constexpr float kThumbRadius = kThumbDiameter / 2;
constexpr float kTrackThickness = 4;
constexpr float kTrackRadius = 2;
// The track runs this far beyond the thumb centre's travel at each end.
constexpr float kTrackOverhang = 2;
// The measured length along the slider's axis. The breadth is the larger of 32 and the theme's
// control height.
constexpr float kLength = 160;
constexpr float kMinimumBreadth = 32;
// When no step is set, the small and large steps are 1% and 10% of the range. For 0..100 that is 1
// and 10.
constexpr double kSmallShareOfRange = 0.01;
constexpr double kLargeShareOfRange = 0.1;
// The number of significant digits for ValueText under %g. For example, 33.333333 reads as
// "33.3333".
constexpr int kSignificantDigits = 6;
// The inner dot's radius at rest, and its growth and shrinking as thumbState goes to 1 and 2.
constexpr float kDotRadius = 6;
constexpr float kDotShrinkPerState = 2;
// The focus rings: an outer ring 3 units outside the thumb and 2 wide, and an inner ring 1 unit
// outside and 1 wide.
constexpr float kOuterRingGap = 3;
constexpr float kOuterRingWidth = 2;
constexpr float kInnerRingGap = 1;
constexpr float kInnerRingWidth = 1;

// These values are the targets of the animated thumbState_ float.
enum class ThumbState { Rest = 0, Hovered = 1, Pressed = 2 };

float DotRadius(float state) {
  // The dot grows by 1 per state up to Hovered, then shrinks by 2 per state. State 0 gives 6,
  // state 1 gives 7 and state 2 gives 5, with no jump at 1.
  return state <= 1 ? kDotRadius + state : kDotRadius + 1 - (state - 1) * kDotShrinkPerState;
}

// Grows a rectangle by gap on every side. A 20×20 thumb outset by 3 becomes 26×26.
Rect Outset(Rect r, float gap) { return Rect{r.x - gap, r.y - gap, r.width + 2 * gap, r.height + 2 * gap}; }

}  // namespace

Slider::Slider(ControlOrientation orientation) : orientation_(orientation) { role = Role::Slider; }

double Slider::EffectiveSmallChange() const {
  return smallChange > 0 ? smallChange : (maximum_ - minimum_) * kSmallShareOfRange;
}

double Slider::EffectiveLargeChange() const {
  return largeChange > 0 ? largeChange : (maximum_ - minimum_) * kLargeShareOfRange;
}

double Slider::Snap(double value) const {
  // NaN would stick (every comparison with it fails); it stands for the minimum.
  const double x = std::isnan(value) ? minimum_ : std::clamp(value, minimum_, maximum_);
  // The negated test also treats a NaN smallChange as "no snapping".
  if (!(smallChange > 0)) return x;
  // The final clamp matters when the last step overshoots. With range 0..10, step 4 and value 10,
  // round(2.5) gives 3, so 12, clamped to 10. With step 3 and value 8, round(2.67) gives 3, so 9.
  return std::clamp(minimum_ + std::round((x - minimum_) / smallChange) * smallChange, minimum_, maximum_);
}

void Slider::SetValue(double value) {
  const double x = Snap(value);
  // The comparison uses the snapped value, so a call that snaps back to the current value raises
  // nothing.
  if (x == value_) return;
  value_ = x;
  InvalidateVisual();
  RaiseAutomationEvent(AutomationEvent::RangeValueChanged);
  if (onValueChanged) {
    // The callback is copied so it survives being reassigned from inside itself.
    auto callback = onValueChanged;
    callback(value_);
  }
}

void Slider::SetRange(double minimum, double maximum) {
  minimum_ = minimum;
  // A reversed range collapses onto the minimum. For example, SetRange(5, 2) gives 5..5.
  maximum_ = std::max(minimum, maximum);
  // If the old value falls outside the new range or off its steps, SetValue snaps it and raises
  // its own event and callback. Otherwise the value is kept, but clients are still told the range
  // changed.
  if (Snap(value_) != value_) {
    SetValue(value_);
    return;
  }
  InvalidateVisual();
  RaiseAutomationEvent(AutomationEvent::RangeValueChanged);
}

float Slider::TravelLength() const {
  const Size size = ActualSize();
  // The thumb centre travels the extent minus one diameter. This is 0 when the slider is no larger
  // than the thumb.
  return std::max((Vertical() ? size.height : size.width) - kThumbDiameter, 0.0f);
}

Point Slider::ThumbCentre() const {
  const Size size = ActualSize();
  const double range = maximum_ - minimum_;
  // An empty range puts the thumb at the minimum end.
  const auto f = static_cast<float>(range > 0 ? (value_ - minimum_) / range : 0);
  const float along = TravelLength() * f;
  // A vertical slider has its minimum at the bottom. With height 160 and the value at mid-range,
  // travel is 140 and y = 160 - 10 - 70 = 80.
  if (Vertical()) return Point{size.width * 0.5f, size.height - kThumbRadius - along};
  return Point{kThumbRadius + along, size.height * 0.5f};
}

Rect Slider::ThumbRect() const {
  const Point c = ThumbCentre();
  return Rect{c.x - kThumbRadius, c.y - kThumbRadius, kThumbDiameter, kThumbDiameter};
}

double Slider::ValueAt(Point local) const {
  const float length = TravelLength();
  // With no travel, every point maps to the minimum.
  if (length <= 0) return minimum_;
  // dragOffset_ holds where the thumb was grabbed. For example, with the centre at x 50 and a
  // press at 45, the offset is 5 and c = 5 + 45 - 10 = 40. That is the centre's current travel, so
  // the value does not jump.
  const float c = Vertical() ? ActualSize().height - kThumbRadius - (dragOffset_ + local.y)
                             : dragOffset_ + local.x - kThumbRadius;
  return minimum_ + std::clamp(static_cast<double>(c) / length, 0.0, 1.0) * (maximum_ - minimum_);
}

bool Slider::IsFocusable() const { return true; }
Quarlo::Widget::Orientation Slider::Orientation() const {
  return Vertical() ? Orientation::Vertical : Orientation::Horizontal;
}
const char* Slider::ClassName() const { return "Slider"; }

RangeInfo Slider::Range() const {
  RangeInfo info;
  info.supported = true;
  info.minimum = minimum_;
  info.maximum = maximum_;
  info.value = value_;
  info.smallChange = EffectiveSmallChange();
  info.largeChange = EffectiveLargeChange();
  return info;
}

bool Slider::SetRangeValue(double value) {
  // An accessibility client cannot set the value of a slider that is disabled in its tree.
  if (!IsEnabledInTree()) return false;
  SetValue(value);
  return true;
}

std::string Slider::ValueText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", kSignificantDigits, value_);
  return text;
}

bool Slider::OnPointerDown(const PointerEvent& event) {
  if (event.button != PointerButton::Left) return false;
  const Point centre = ThumbCentre();
  // A press on the thumb keeps its grab point. A press elsewhere uses offset 0, so the thumb
  // centre jumps under the pointer.
  if (ThumbRect().Contains(event.position)) {
    dragOffset_ = Vertical() ? centre.y - event.position.y : centre.x - event.position.x;
  } else {
    dragOffset_ = 0;
  }
  dragging_ = true;
  thumbState_.AnimateTo(static_cast<float>(ThumbState::Pressed), GetTheme().transitionSeconds);
  SetValue(ValueAt(event.position));
  return true;
}

bool Slider::OnPointerMove(const PointerEvent& event) {
  // Moves change the value only between a left press and its release or a lost capture.
  if (!dragging_) return false;
  SetValue(ValueAt(event.position));
  return true;
}

bool Slider::OnPointerUp(const PointerEvent& event) {
  if (event.button != PointerButton::Left) return false;
  dragging_ = false;
  AnimateThumb();
  return true;
}

// Losing capture ends the drag just as a release does, so the thumb does not stay pressed.
void Slider::OnCaptureLost() {
  dragging_ = false;
  AnimateThumb();
}

void Slider::AnimateThumb() {
  // Dragging counts as pressed even after the pointer leaves the control.
  const ThumbState state = IsPressed() || dragging_ ? ThumbState::Pressed
                           : IsHovered()            ? ThumbState::Hovered
                                                    : ThumbState::Rest;
  thumbState_.AnimateTo(static_cast<float>(state), GetTheme().transitionSeconds);
}

bool Slider::OnKeyDown(const KeyEvent& event) {
  // Keys with any modifier are left unhandled.
  if (event.modifiers != 0) return false;
  switch (event.key) {
    case Vk::PageUp:
      SetValue(value_ + EffectiveLargeChange());
      return true;
    case Vk::PageDown:
      SetValue(value_ - EffectiveLargeChange());
      return true;
    case Vk::End:
      SetValue(maximum_);
      return true;
    case Vk::Home:
      SetValue(minimum_);
      return true;
    // Up and Right increase the value, and Left and Down decrease it. This matches a vertical
    // slider's minimum being at the bottom.
    case Vk::Up:
    case Vk::Right:
      SetValue(value_ + EffectiveSmallChange());
      return true;
    case Vk::Left:
    case Vk::Down:
      SetValue(value_ - EffectiveSmallChange());
      return true;
    default:
      return false;
  }
}

bool Slider::OnWheel(const WheelEvent& event) {
  // Each unit of deltaY moves one small step, and a positive delta raises the value. A disabled
  // slider lets the wheel through.
  if (event.deltaY == 0 || !IsEnabledInTree()) return false;
  SetValue(value_ + event.deltaY * EffectiveSmallChange());
  return true;
}

void Slider::OnVisualStateChanged() {
  AnimateThumb();
  InvalidateVisual();
}

void Slider::OnFocusChanged(bool) { InvalidateVisual(); }

Size Slider::MeasureOverride(Size) {
  const float breadth = std::max(kMinimumBreadth, GetTheme().controlHeight);
  return Vertical() ? Size{breadth, kLength} : Size{kLength, breadth};
}

void Slider::Paint(Canvas& canvas) {
  const Theme& theme = GetTheme();
  const bool enabled = IsEnabledInTree();
  PaintTrack(canvas, theme, enabled);
  PaintThumb(canvas, theme, enabled);
}

void Slider::PaintTrack(Canvas& canvas, const Theme& theme, bool enabled) {
  const Size size = ActualSize();
  // The track overhangs the thumb centre's travel by 2 at each end: it starts at 8 and is travel +
  // 4 long.
  const float length = TravelLength() + 2 * kTrackOverhang;
  const float start = kThumbRadius - kTrackOverhang;
  const Point centre = ThumbCentre();
  const Color fill = theme.Get(enabled ? ThemeColor::Accent : ThemeColor::AccentDisabled);
  if (Vertical()) {
    const float x = (size.width - kTrackThickness) * 0.5f;
    canvas.FillRoundedRect(Rect{x, start, kTrackThickness, length}, kTrackRadius,
                           theme.Get(ThemeColor::FaintOverlay));
    // The vertical fill runs from the thumb centre down to the track's bottom end, the minimum
    // side.
    const float end = size.height - start;
    canvas.FillRoundedRect(Rect{x, centre.y, kTrackThickness, std::max(end - centre.y, 0.0f)}, kTrackRadius,
                           fill);
    return;
  }
  const float y = (size.height - kTrackThickness) * 0.5f;
  canvas.FillRoundedRect(Rect{start, y, length, kTrackThickness}, kTrackRadius,
                         theme.Get(ThemeColor::FaintOverlay));
  // The horizontal fill runs from the track's start to the thumb centre. It is zero-width when the
  // centre sits left of the start.
  canvas.FillRoundedRect(Rect{start, y, std::max(centre.x - start, 0.0f), kTrackThickness}, kTrackRadius,
                         fill);
}

void Slider::PaintThumb(Canvas& canvas, const Theme& theme, bool enabled) {
  const Point centre = ThumbCentre();
  canvas.FillEllipse(centre, kThumbRadius, kThumbRadius, theme.Get(ThemeColor::PopupBackground));
  const Color outline = theme.Get(enabled ? ThemeColor::ControlBorder : ThemeColor::Divider);
  if (IsVisibleBorder(outline)) {
    canvas.StrokeEllipse(centre, kThumbRadius, kThumbRadius, outline, HairlineWidth(canvas.Scale()));
  }
  // Dot colour precedence: disabled, then pressed or dragging, then hovered, then the plain
  // accent.
  ThemeColor dot = ThemeColor::Accent;
  if (!enabled) {
    dot = ThemeColor::AccentDisabled;
  } else if (IsPressed() || dragging_) {
    dot = ThemeColor::AccentPressed;
  } else if (IsHovered()) {
    dot = ThemeColor::AccentHover;
  }
  // The dot radius follows the animated state, so it eases between 6, 7 and 5.
  const float radius = DotRadius(thumbState_.Value());
  canvas.FillEllipse(centre, radius, radius, theme.Get(dot));
}

void Slider::PaintOverlay(Canvas& canvas) {
  if (!IsFocusVisualShown()) return;
  const Theme& theme = GetTheme();
  const Rect thumb = ThumbRect();
  // A corner radius of half the outset size makes each rounded rectangle a circle around the
  // thumb: 26×26 with radius 13 for the outer ring.
  canvas.StrokeRoundedRect(Outset(thumb, kOuterRingGap), kThumbRadius + kOuterRingGap,
                           theme.Get(ThemeColor::StrongForeground), kOuterRingWidth);
  canvas.StrokeRoundedRect(Outset(thumb, kInnerRingGap), kThumbRadius + kInnerRingGap,
                           theme.Get(ThemeColor::InverseSurface), kInnerRingWidth);
}

}  // namespace Quarlo::Widget::Input
