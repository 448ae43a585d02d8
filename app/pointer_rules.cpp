/*
 * Pointer rules: which side zone an x falls in, and when the summed wheel turns make one page
 * step.
 */
#include "app/pointer_rules.h"

#include <cmath>

namespace App {

ClickZone ZoneOf(double x, double width) {
  if (x < kSideZone * width) return ClickZone::Left;
  if (x > (1 - kSideZone) * width) return ClickZone::Right;
  return ClickZone::Middle;
}

std::optional<int> WheelTotal::Add(double deltaY) {
  total_ += deltaY;
  if (std::abs(total_) < 1) return std::nullopt;
  // A sum of -1.1 gives +1, a step forward.
  const int direction = total_ < 0 ? +1 : -1;
  total_ = 0;
  return direction;
}

}  // namespace App
