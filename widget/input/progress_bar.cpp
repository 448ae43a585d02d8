// ProgressBar: value clamping, the indeterminate sweep on the host's animator, and the track and fill.

#include "widget/input/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "widget/animator.h"
#include "widget/canvas.h"
#include "widget/host.h"
#include "widget/theme.h"

namespace Quarlo::Widget::Input {
namespace {

constexpr float kUnboundedWidth = 160;
constexpr float kMinimumHeight = 3;
// The sweeping segment's share of the track.
constexpr float kSegmentShare = 0.4f;
// Range and ValueText report the 0..1 value as 0..100.
constexpr double kPercent = 100;
constexpr double kSmallStep = 1;
constexpr double kLargeStep = 10;

// Any tone other than Caution or Critical uses the accent colour.
ThemeColor ToneColor(ProgressTone tone) {
  switch (tone) {
    case ProgressTone::Caution:
      return ThemeColor::Caution;
    case ProgressTone::Critical:
      return ThemeColor::Critical;
    default:
      return ThemeColor::Accent;
  }
}

}  // namespace

// The Sweep registers itself with its owner and unregisters in its destructor, so the owner knows
// of it for the Sweep's whole life.
ProgressBar::Sweep::Sweep(ProgressBar* owner) : owner_(owner) { owner_->RegisterAnimation(this); }

ProgressBar::Sweep::~Sweep() {
  // The animation is cancelled before unregistering so its callback cannot reach the owner
  // afterwards.
  CancelAnimation();
  owner_->UnregisterAnimation(this);
}

void ProgressBar::Sweep::Start() {
  Host* host = owner_->GetHost();
  // Does nothing while running or before the bar has a host; Paint calls it again on later passes.
  if (Running() || host == nullptr) return;
  animator_ = &host->GetAnimator();
  // Phase runs 0 to 1 over the theme's secondaryDuration; the callback holds the owner, not the
  // Sweep.
  id_ = animator_->Start(
      0, 1, owner_->GetTheme().secondaryDuration, Easing::EaseInOutCubic,
      [owner = owner_](float phase) { owner->Advance(phase); }, {}, true);
}

void ProgressBar::Sweep::CancelAnimation() {
  if (animator_ != nullptr) animator_->Cancel(id_);
  animator_ = nullptr;
  id_ = 0;
}

ProgressBar::ProgressBar() { role = Role::ProgressBar; }

ProgressBar::~ProgressBar() = default;

void ProgressBar::SetValue(double value) {
  // NaN counts as 0 and other values are clamped to 0..1, so 1.7 becomes 1; an unchanged value
  // skips the repaint and event.
  const double x = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
  if (x == value_) return;
  value_ = x;
  InvalidateVisual();
  RaiseAutomationEvent(AutomationEvent::RangeValueChanged);
}

void ProgressBar::SetIndeterminate(bool value) {
  if (value == indeterminate_) return;
  indeterminate_ = value;
  // Turning indeterminate on starts nothing here; the next Paint starts the sweep.
  if (!value) sweep_.CancelAnimation();
  InvalidateVisual();
}

void ProgressBar::SetThickness(float value) {
  thickness_ = value;
  InvalidateMeasure();
  InvalidateVisual();
}

void ProgressBar::SetTone(ProgressTone value) {
  tone_ = value;
  InvalidateVisual();
}

float ProgressBar::Thickness() const {
  // A thickness of 0 or less falls back to the theme's progress thickness.
  return thickness_ > 0 ? thickness_ : GetTheme().Metric(ThemeMetric::ProgressThickness);
}

void ProgressBar::Advance(float phase) {
  // The sweep stops itself while hidden or determinate; a later Paint restarts it.
  if (!indeterminate_ || !IsVisibleInTree()) {
    sweep_.CancelAnimation();
    return;
  }
  phase_ = phase;
  InvalidateVisual();
}

RangeInfo ProgressBar::Range() const {
  RangeInfo info;
  info.supported = true;
  info.minimum = 0;
  info.maximum = kPercent;
  info.value = value_ * kPercent;
  info.indeterminate = indeterminate_;
  info.smallChange = kSmallStep;
  info.largeChange = kLargeStep;
  info.readOnly = true;
  return info;
}

std::string ProgressBar::ValueText() const {
  if (indeterminate_) return {};
  // The percentage is rounded, so 0.426 reads "43%"; an indeterminate bar reports empty text.
  return std::to_string(static_cast<int>(std::lround(value_ * kPercent))) + "%";
}

const char* ProgressBar::ClassName() const { return "ProgressBar"; }

// Detaching stops the sweep.
void ProgressBar::OnDetached() { sweep_.CancelAnimation(); }

Size ProgressBar::MeasureOverride(Size available) {
  // The height is at least 3, even for a thinner bar.
  return Size{std::isinf(available.width) ? kUnboundedWidth : available.width,
              std::max(kMinimumHeight, Thickness())};
}

void ProgressBar::Paint(Canvas& canvas) {
  const Theme& theme = GetTheme();
  const Size size = ActualSize();
  const float t = Thickness();
  const float radius = t * 0.5f;
  const Rect track{0, std::floor((size.height - t) * 0.5f), size.width, t};
  canvas.FillRoundedRect(track, radius, theme.Get(ThemeColor::FaintOverlay));
  const Color fill = theme.Get(IsEnabledInTree() ? ToneColor(tone_) : ThemeColor::TextDisabled);
  if (indeterminate_) {
    // Called on every indeterminate paint; it does nothing while already running.
    sweep_.Start();
    const float segment = kSegmentShare * size.width;
    canvas.PushRoundedClip(track, radius);
    // With width 200 the segment is 80 wide; phase 0 puts it at -80, just off the left, and phase
    // 1 at 200, just off the right, with the clip hiding the overhang.
    canvas.FillRoundedRect(Rect{(segment + size.width) * phase_ - segment, track.y, segment, t}, radius,
                           fill);
    canvas.PopClip();
    return;
  }
  // A value of 0 shows only the track.
  if (value_ > 0) {
    // The fill is at least one thickness wide so a tiny value shows as a round dot: width 200 and
    // value 0.01 give 2, raised to t.
    const float width = std::min(size.width, std::max(size.width * static_cast<float>(value_), t));
    canvas.FillRoundedRect(Rect{0, track.y, width, t}, radius, fill);
  }
}

}  // namespace Quarlo::Widget::Input
