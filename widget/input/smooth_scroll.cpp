#include "widget/input/smooth_scroll.h"

#include <algorithm>
#include <cmath>

namespace Quarlo::Widget::Input {
namespace {

// GTK's scrolled windows move page^(2/3) pixels per unit; the same curve keeps our views in step with
// every other scrolled view on the desktop.
constexpr double kUnitExponent = 2.0 / 3.0;
// A broken driver's delta can be any size; no real finger moves this far in one event.
constexpr double kMaxUnitsPerEvent = 1000;

}  // namespace

double ScrollUnitDips(double extent) {
  if (!std::isfinite(extent) || extent < 1) return 1;
  return std::pow(extent, kUnitExponent);
}

std::optional<GestureEvent> SmoothScrollGestures::Scroll(const SmoothDelta& delta, Size page) {
  if (!std::isfinite(delta.unitsX) || !std::isfinite(delta.unitsY)) return std::nullopt;
  GestureEvent e;
  e.kind = GestureKind::Scroll;
  e.source = delta.source;
  e.position = delta.position;
  e.time = delta.time;
  e.modifiers = delta.modifiers;
  const double x = std::clamp(delta.unitsX, -kMaxUnitsPerEvent, kMaxUnitsPerEvent);
  const double y = std::clamp(delta.unitsY, -kMaxUnitsPerEvent, kMaxUnitsPerEvent);
  e.deltaX = static_cast<float>(x * ScrollUnitDips(page.width));
  e.deltaY = static_cast<float>(y * ScrollUnitDips(page.height));
  active_ = true;
  last_ = e;
  return e;
}

std::optional<GestureEvent> SmoothScrollGestures::Stop(double time) {
  desktopReportsLifts_ = true;
  if (!active_) return std::nullopt;
  return End(time);
}

std::optional<GestureEvent> SmoothScrollGestures::Quiet() {
  if (!active_ || desktopReportsLifts_) return std::nullopt;
  return End(last_.time + kScrollQuietSeconds);
}

GestureEvent SmoothScrollGestures::End(double time) {
  active_ = false;
  GestureEvent e = last_;
  e.kind = GestureKind::ScrollEnd;
  e.deltaX = 0;
  e.deltaY = 0;
  e.time = time;
  return e;
}

}  // namespace Quarlo::Widget::Input
