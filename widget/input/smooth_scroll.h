#pragma once
// Turns the desktop's smooth-scroll deltas from a touchpad or a touch screen into the toolkit's scroll
// gestures. Deltas come in scroll units and become DIPs the way GTK's own scrolled windows scale them (one
// unit is the page's extent to the power 2/3, so the same flick moves a large view farther), and every
// gesture ends with exactly one ScrollEnd: when the desktop reports the fingers lifted, or, where it never
// does (GDK on X11), once the deltas have been quiet for kScrollQuietSeconds.

#include <optional>

#include "widget/events.h"
#include "widget/geometry.h"

namespace Quarlo::Widget::Input {

// Fingers resting this long without a delta count as lifted where the desktop sends no stop event.
inline constexpr double kScrollQuietSeconds = 0.06;

// DIPs one scroll unit moves a view of this extent (DIPs); at least one DIP.
double ScrollUnitDips(double extent);

// One smooth delta as the native window reads it: units with GDK's signs (positive right and down).
struct SmoothDelta {
  double unitsX = 0;
  double unitsY = 0;
  Point position;   // window DIPs
  double time = 0;  // seconds
  ScrollSource source = ScrollSource::Touchpad;
  uint8_t modifiers = 0;
};

class SmoothScrollGestures {
 public:
  // The native window calls this for each smooth delta of a touchpad or touch screen; page is the window's
  // client size (DIPs), which the picture area fills. Empty for a delta that is not finite.
  std::optional<GestureEvent> Scroll(const SmoothDelta& delta, Size page);
  // The desktop reported the fingers lifted: the gesture's end, or nothing when none runs. From then on
  // the quiet time ends nothing, since this desktop tells lifts itself.
  std::optional<GestureEvent> Stop(double time);
  // The quiet timer the native window armed after a delta elapsed: the gesture's end where the desktop
  // does not report lifts, else nothing.
  std::optional<GestureEvent> Quiet();
  // Whether the native window should arm the quiet timer after each delta.
  bool WantsQuietTimer() const { return active_ && !desktopReportsLifts_; }
  bool Active() const { return active_; }
  // The pointer left or the window lost the focus: the gesture ends without a glide.
  void Reset() { active_ = false; }

 private:
  GestureEvent End(double time);

  bool active_ = false;
  bool desktopReportsLifts_ = false;
  GestureEvent last_;
};

}  // namespace Quarlo::Widget::Input
