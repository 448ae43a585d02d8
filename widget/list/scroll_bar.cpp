// ScrollBar: range and value, thumb geometry, pointer and key input, auto-hide fading and painting.

#include "widget/list/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "widget/canvas.h"
#include "widget/events.h"
#include "widget/host.h"
#include "widget/input/virtual_keys.h"
#include "widget/theme.h"
#include "widget/toolkit_language.h"

namespace Quarlo::Widget::List {

namespace {

// The thumb is never shorter than this, unless the track itself is shorter.
constexpr double kMinimumThumbLength = 20;
constexpr float kThinThickness = 2;  // the thumb across the bar when not expanded
constexpr float kExpandedExtra = 4;  // added to the thin thickness when fully expanded
constexpr float kFarEdgeGap = 2;     // between the thumb and the bar's far edge
constexpr double kRepeatSeconds = 0.06;
// The repeat timer ticks every 0.06 s and the first five ticks do nothing, so a held part acts
// once on press, again about 0.36 s later and then on every tick.
constexpr int kFirstRepeatTick = 6;  // the held part acts again from this tick (about 0.36 s) on
constexpr double kExpandSeconds = 0.12;
constexpr double kRevealSeconds = 0.08;
constexpr double kHideSeconds = 0.35;
constexpr double kIdleSeconds = 1;  // rest before the thin thumb fades out
constexpr double kWheelLines = 3;   // small steps per wheel notch
constexpr float kTrackAlpha = 0.92f;
constexpr float kArrowGlyphSize = 8;
// Below this, expansion or fade counts as invisible and painting is skipped.
constexpr float kVisibleThreshold = 0.01f;
// Thumb alpha multipliers: full while dragging, strong while hovered, faint at rest.
constexpr float kDragAlpha = 1;
constexpr float kHoverAlpha = 0.9f;
constexpr float kRestAlpha = 0.55f;

constexpr char32_t kGlyphUp = 0xE70E;
constexpr char32_t kGlyphDown = 0xE70D;
constexpr char32_t kGlyphLeft = 0xE76B;
constexpr char32_t kGlyphRight = 0xE76C;

// The factor multiplies the colour's own alpha, so a theme colour that is already translucent
// stays fainter in proportion.
Color Faded(Color c, float factor) { return c.WithAlpha(c.a * factor); }

}  // namespace

ScrollBar::ScrollBar(ScrollOrientation orientation) : orientation_(orientation) {}

// Both timers capture this, so they are cancelled before the object goes away.
ScrollBar::~ScrollBar() {
  StopRepeat();
  CancelTimer(hideTimerId_);
}

// --- Range and value ---

double ScrollBar::MaxValue() const { return std::max(extent_ - viewport_, 0.0); }

// Negative sizes count as 0. The value is clamped to the new maximum without calling onScroll: at
// value 500, the range 600 over 200 gives a maximum of 400, and the value silently becomes 400.
void ScrollBar::SetRange(double extent, double viewport) {
  extent_ = extent > 0 ? extent : 0;
  viewport_ = viewport > 0 ? viewport : 0;
  value_ = std::clamp(value_, 0.0, MaxValue());
  InvalidateVisual();
}

// Returns true only when the stored value changed. NaN is rejected, and the value is clamped
// first, so pushing past either end while already there returns false.
bool ScrollBar::StoreValue(double value) {
  if (std::isnan(value)) {
    return false;
  }
  value = std::clamp(value, 0.0, MaxValue());
  if (value == value_) {
    return false;
  }
  value_ = value;
  InvalidateVisual();
  return true;
}

// onScroll runs only for a real change, which is why repeated presses at an end raise no
// callbacks.
void ScrollBar::SetValue(double value) {
  if (StoreValue(value) && onScroll) {
    onScroll(value_);
  }
}

// For changes that come from the owner: onScroll is not called back, but an auto-hiding thumb is
// still shown.
void ScrollBar::SetValueSilently(double value) {
  if (StoreValue(value)) {
    Reveal();
  }
}

// Turning auto-hide on starts hidden until the next Reveal, and turning it off shows the thumb
// fully at once.
void ScrollBar::SetAutoHide(bool autoHide) {
  if (autoHide == autoHide_) {
    return;
  }
  autoHide_ = autoHide;
  CancelTimer(hideTimerId_);
  hideTimerId_ = 0;
  fade_.Set(autoHide ? 0 : 1);
}

// --- Geometry ---

double ScrollBar::Length() const {
  Size size = ActualSize();
  return Vertical() ? size.height : size.width;
}

// The track is the length minus the two arrow buttons, one at each end, when arrows are shown.
double ScrollBar::TrackLength() const {
  return std::max(Length() - (showArrows ? 2 * kArrowLength : 0), 0.0);
}

// Fails when nothing scrolls or there is no track. The length is proportional to viewport over
// extent: with track 200, viewport 100 and extent 1000 it is 20. At value 450 of a maximum of 900
// the start is (200 − 20) × 0.5 = 90, plus the arrow length when arrows are shown.
bool ScrollBar::Thumb(ThumbSpan& span) const {
  double track = TrackLength();
  if (!(extent_ > viewport_ && viewport_ > 0 && track > 0)) {
    return false;
  }
  span.length = std::clamp(viewport_ * track / extent_, std::min(track, kMinimumThumbLength), track);
  span.start = (track - span.length) * std::clamp(value_ / (extent_ - viewport_), 0.0, 1.0) +
               (showArrows ? kArrowLength : 0);
  return true;
}

Rect ScrollBar::ThumbRect() const {
  ThumbSpan span;
  if (!Thumb(span)) {
    return {};
  }
  // The thumb grows from 2 units thick at rest to 6 when fully expanded.
  float thickness = expand_.Value() * kExpandedExtra + kThinThickness;
  Size size = ActualSize();
  auto start = static_cast<float>(span.start);
  auto length = static_cast<float>(span.length);
  if (Vertical()) {
    // The thumb hugs the far edge (right for vertical, bottom for horizontal), 2 units in from it.
    return Rect{size.width - kFarEdgeGap - thickness, start, thickness, length};
  }
  return Rect{start, size.height - kFarEdgeGap - thickness, length, thickness};
}

// Arrow zones are tested before the thumb, so a thumb can never claim an arrow area. Everything
// else splits into page-back, thumb and page-forward by the thumb span.
ScrollBar::Part ScrollBar::PartAt(Point local) const {
  Size size = ActualSize();
  if (!IsScrollable() || !Rect{0, 0, size.width, size.height}.Contains(local)) {
    return Part::None;
  }
  double along = Along(local);
  if (showArrows && along < kArrowLength) {
    return Part::LineBack;
  }
  if (showArrows && along >= Length() - kArrowLength) {
    return Part::LineForward;
  }
  ThumbSpan span;
  if (!Thumb(span)) {
    return Part::None;
  }
  if (along < span.start) {
    return Part::PageBack;
  }
  return along >= span.start + span.length ? Part::PageForward : Part::Thumb;
}

// A largeStep of 0 or less falls back to one viewport.
double ScrollBar::PageStep() const { return largeStep > 0 ? largeStep : viewport_; }

void ScrollBar::PerformPart(Part part) {
  switch (part) {
    case Part::LineBack:
      SetValue(value_ - smallStep);
      break;
    case Part::LineForward:
      SetValue(value_ + smallStep);
      break;
    case Part::PageBack:
      SetValue(value_ - PageStep());
      break;
    case Part::PageForward:
      SetValue(value_ + PageStep());
      break;
    case Part::None:
    case Part::Thumb:
      break;
  }
}

// --- Widget slots ---

Widget* ScrollBar::HitTest(Point local) { return IsScrollable() ? Widget::HitTest(local) : nullptr; }

// The bar takes focus from a pointer press but is skipped when tabbing.
bool ScrollBar::IsFocusable() const { return true; }

bool ScrollBar::IsTabStop() const { return false; }

Quarlo::Widget::Role ScrollBar::Role() const { return Role::ScrollBar; }

std::string ScrollBar::AccessibleName() const {
  std::string name = Widget::AccessibleName();
  if (!name.empty()) {
    return name;
  }
  return ToolkitString(Vertical() ? ToolkitText::VerticalScrollBar : ToolkitText::HorizontalScrollBar);
}

RangeInfo ScrollBar::Range() const {
  RangeInfo info;
  info.supported = IsScrollable();
  info.maximum = MaxValue();
  info.value = value_;
  return info;
}

const char* ScrollBar::ClassName() const { return "ScrollBar"; }

// Only the thickness across is requested; the length along is left to the parent.
Size ScrollBar::MeasureOverride(Size) { return Vertical() ? Size{kThickness, 0} : Size{0, kThickness}; }

// --- Pointer ---

bool ScrollBar::OnPointerDown(const PointerEvent& event) {
  Part part = PartAt(event.position);
  if (event.button != PointerButton::Left || part == Part::None) {
    return false;
  }
  Focus(FocusReason::Pointer);
  lastPointer_ = event.position;
  if (part == Part::Thumb) {
    ThumbSpan span;
    // The result needs no check, because PartAt returned Thumb only after Thumb succeeded.
    // dragOffset_ keeps the grab point inside the thumb so the thumb does not jump under the
    // pointer.
    Thumb(span);
    dragging_ = true;
    dragOffset_ = static_cast<float>(Along(event.position) - span.start);
  } else {
    // Any earlier repeat is stopped first. The part acts once immediately, then repeats while
    // held.
    StopRepeat();
    pressedPart_ = part;
    PerformPart(part);
    StartRepeat(part);
  }
  expand_.AnimateTo(1, kExpandSeconds, Easing::EaseOutCubic);
  InvalidateVisual();
  return true;
}

void ScrollBar::StartRepeat(Part part) {
  repeatTicks_ = 0;
  repeatTimerId_ = StartTimer(
      kRepeatSeconds,
      [this, part] {
        if (++repeatTicks_ < kFirstRepeatTick) {
          return;
        }
        // Page repeats act only while the pointer is still over the same part, so paging stops
        // once the thumb reaches the pointer. Arrow repeats go on wherever the pointer is.
        bool page = part == Part::PageBack || part == Part::PageForward;
        if (!page || PartAt(lastPointer_) == part) {
          PerformPart(part);
        }
      },
      true);
}

void ScrollBar::StopRepeat() {
  CancelTimer(repeatTimerId_);
  repeatTimerId_ = 0;
}

bool ScrollBar::OnPointerMove(const PointerEvent& event) {
  // The position is kept for the page-repeat check above.
  lastPointer_ = event.position;
  Reveal();
  if (!dragging_) {
    Part part = PartAt(event.position);
    if (part != hoverPart_) {
      hoverPart_ = part;
      InvalidateVisual();
    }
    return false;
  }
  ThumbSpan span;
  if (!Thumb(span)) {
    return true;
  }
  // The thumb's free travel maps linearly onto 0 to MaxValue. With track 200, thumb 20, no arrows,
  // a grab offset of 20 and the pointer at 110, p = 90 and 90 / 180 gives half of MaxValue.
  double travel = TrackLength() - span.length;
  if (travel <= 0) {
    return true;  // the thumb fills the track: there is nothing to drag along
  }
  double p = Along(event.position) - dragOffset_ - (showArrows ? kArrowLength : 0);
  SetValue(MaxValue() * std::clamp(p / travel, 0.0, 1.0));
  return true;
}

// Shared by pointer-up and capture loss. The press state is cleared first, so whether the bar
// stays expanded depends only on hover.
void ScrollBar::EndPress() {
  StopRepeat();
  dragging_ = false;
  pressedPart_ = Part::None;
  bool expanded = IsScrollable() && (pointerInside_ || IsHovered());
  expand_.AnimateTo(expanded ? 1 : 0, kExpandSeconds, Easing::EaseOutCubic);
}

bool ScrollBar::OnPointerUp(const PointerEvent&) {
  EndPress();
  InvalidateVisual();
  return true;
}

void ScrollBar::OnCaptureLost() { EndPress(); }

void ScrollBar::OnDetached() {
  // The host drops a detached widget's timers and input roles; forget them so that a later host starts
  // from rest.
  StopRepeat();
  CancelTimer(hideTimerId_);
  hideTimerId_ = 0;
  dragging_ = false;
  pressedPart_ = Part::None;
  hoverPart_ = Part::None;
  pointerInside_ = false;
}

void ScrollBar::OnPointerEnter() {
  pointerInside_ = true;
  Reveal();
  if (IsScrollable()) {
    expand_.AnimateTo(1, kExpandSeconds, Easing::EaseOutCubic);
  }
}

void ScrollBar::OnPointerLeave() {
  pointerInside_ = false;
  // The idle countdown starts only when auto-hide is on and the thumb is at least partly visible.
  if (autoHide_ && fade_.Value() > 0) {
    ArmHideTimer();
  }
  hoverPart_ = Part::None;
  AnimateExpand();
  InvalidateVisual();
}

// --- Wheel and keys ---

bool ScrollBar::OnWheel(const WheelEvent& event) {
  if (!IsScrollable()) {
    return false;
  }
  // Vertical wheel motion wins, and horizontal motion is used only when the vertical delta is 0. A
  // positive delta moves back: with smallStep 10, one notch of +1 lowers the value by 30.
  double notches = event.deltaY != 0 ? event.deltaY : event.deltaX;
  SetValue(value_ - notches * smallStep * kWheelLines);
  return true;
}

bool ScrollBar::OnKeyDown(const KeyEvent& event) {
  if (!IsScrollable()) {
    return false;
  }
  // Left/Up and Right/Down act alike, so both axes use every arrow key.
  switch (event.key) {
    case Vk::PageUp:
      SetValue(value_ - PageStep());
      return true;
    case Vk::PageDown:
      SetValue(value_ + PageStep());
      return true;
    case Vk::End:
      SetValue(MaxValue());
      return true;
    case Vk::Home:
      SetValue(0);
      return true;
    case Vk::Left:
    case Vk::Up:
      SetValue(value_ - smallStep);
      return true;
    case Vk::Right:
    case Vk::Down:
      SetValue(value_ + smallStep);
      return true;
    default:
      return false;
  }
}

// --- Expansion and fading ---

bool ScrollBar::WantsExpanded() const {
  return IsScrollable() && (pointerInside_ || IsHovered() || dragging_ || pressedPart_ != Part::None);
}

void ScrollBar::AnimateExpand() {
  expand_.AnimateTo(WantsExpanded() ? 1 : 0, kExpandSeconds, Easing::EaseOutCubic);
}

void ScrollBar::OnVisualStateChanged() { AnimateExpand(); }

// A theme change snaps both animations to their end states. The thumb stays shown while a hide is
// still pending, the pointer is inside or auto-hide is off.
void ScrollBar::OnThemeChanged() {
  bool expanded = IsScrollable() && (pointerInside_ || IsHovered() || dragging_);
  expand_.Set(expanded ? 1 : 0);
  bool hidePending = hideTimerId_ != 0 && GetHost() && GetHost()->HasTimer(hideTimerId_);
  fade_.Set(!autoHide_ || hidePending || pointerInside_ ? 1 : 0);
}

// The hide timer is rearmed on each call, so an auto-hiding thumb stays up until one idle second
// after the last activity.
void ScrollBar::Reveal() {
  if (!autoHide_ || !IsScrollable()) {
    return;
  }
  if (fade_.Value() < 1) {
    FadeTo(1, kRevealSeconds);
  }
  ArmHideTimer();
}

void ScrollBar::FadeTo(float target, double seconds) {
  // Activity arrives every frame while the owner glides; restarting the fade each time would hold it
  // at its start.
  if (fade_.IsAnimating() && fadeTarget_ == target) {
    return;
  }
  fadeTarget_ = target;
  fade_.AnimateTo(target, seconds, Easing::EaseOutCubic);
}

void ScrollBar::ArmHideTimer() {
  CancelTimer(hideTimerId_);
  hideTimerId_ = StartTimer(
      kIdleSeconds, [this] { OnHideTimer(); }, false);
}

// While the pointer is inside or a press is held, the timer just checks again one idle period
// later instead of fading.
void ScrollBar::OnHideTimer() {
  hideTimerId_ = 0;
  if (!pointerInside_ && !dragging_ && pressedPart_ == Part::None) {
    FadeTo(0, kHideSeconds);
  } else {
    ArmHideTimer();
  }
}

// --- Paint ---

void ScrollBar::Paint(Canvas& canvas) {
  if (!IsScrollable()) {
    return;
  }
  const Theme& theme = GetTheme();
  Size size = ActualSize();
  float expand = expand_.Value();
  // The track and arrows appear only with expansion; the thumb also appears when it is merely
  // faded in.
  if (expand > kVisibleThreshold) {
    Rect track{1, 1, size.width - 2, size.height - 2};
    canvas.FillRoundedRect(track, theme.cornerRadius,
                           Faded(theme.Get(ThemeColor::PopupBackground), expand * kTrackAlpha));
    canvas.StrokeRoundedRect(track, theme.cornerRadius, Faded(theme.Get(ThemeColor::ControlBorder), expand),
                             1 / canvas.Scale());
    if (showArrows) {
      Color glyph = Faded(theme.Get(ThemeColor::TextSecondary), expand);
      Rect back{0, 0, kArrowLength, kArrowLength};
      Rect forward = Vertical() ? Rect{0, size.height - kArrowLength, kArrowLength, kArrowLength}
                                : Rect{size.width - kArrowLength, 0, kArrowLength, kArrowLength};
      canvas.DrawIcon(Vertical() ? kGlyphUp : kGlyphLeft, back, kArrowGlyphSize, glyph);
      canvas.DrawIcon(Vertical() ? kGlyphDown : kGlyphRight, forward, kArrowGlyphSize, glyph);
    }
  }
  // Taking the larger of the two keeps the thumb visible on an expanded bar even after auto-hide
  // has faded it out.
  float visibility = std::max(expand, fade_.Value());
  Rect thumb = ThumbRect();
  if (visibility < kVisibleThreshold || thumb.width <= 0 || thumb.height <= 0) {
    return;
  }
  float emphasis = dragging_ ? kDragAlpha : hoverPart_ == Part::Thumb ? kHoverAlpha : kRestAlpha;
  Rect snapped = canvas.SnapRect(thumb);
  // A radius of half the shorter side gives the thumb fully rounded ends.
  canvas.FillRoundedRect(snapped, std::min(snapped.width, snapped.height) / 2,
                         Faded(theme.Get(ThemeColor::TextSecondary), visibility * emphasis));
}

}  // namespace Quarlo::Widget::List
