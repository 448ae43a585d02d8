#pragma once
// The rules that turn the pointer over the pictures into paging: the side zones of a click and the running
// wheel total that makes half-notch touchpad turns page only once they add up to a notch.

#include <optional>

namespace App {

// The left 30 % of the view pages back, the right 30 % forward (before any right-to-left swap).
inline constexpr double kSideZone = 0.3;
// Picture pixels scrolled by one wheel notch (DIPs).
inline constexpr double kWheelNotchStep = 120;

enum class ClickZone { Left, Middle, Right };

ClickZone ZoneOf(double x, double width);

class WheelTotal {
 public:
  // Adds a turn (notches, positive away from the user). Once the total reaches a whole notch it starts
  // over and says which way to page: +1 forward (the wheel turned towards the user), -1 back.
  std::optional<int> Add(double deltaY);
  void Reset() { total_ = 0; }

 private:
  double total_ = 0;
};

}  // namespace App
