// A touchpad's smooth deltas become scroll gestures in DIPs, scaled like the desktop's scrolled views, and
// each gesture ends exactly once: at the desktop's fingers-lifted event, or after the quiet time where the
// desktop sends none. The host offers gestures to the tree and tells the window whether one was taken.

#include "widget/input/smooth_scroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/fake_host.h"

namespace Quarlo::Widget::Input {
namespace {

SmoothDelta Delta(double x, double y, double time) {
  SmoothDelta delta;
  delta.unitsX = x;
  delta.unitsY = y;
  delta.time = time;
  delta.position = {10, 20};
  return delta;
}

TEST(SmoothScroll, UnitsBecomeDipsByThePageToThePowerTwoThirds) {
  struct Case {
    double extent;
    double dips;
  } cases[] = {{1000, 100}, {8, 4}, {0, 1}, {0.5, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}};
  for (const Case& c : cases) EXPECT_NEAR(ScrollUnitDips(c.extent), c.dips, 1e-9) << c.extent;
}

TEST(SmoothScroll, EachAxisScalesByItsOwnExtentAndKeepsGdkSigns) {
  SmoothScrollGestures fingers;
  const std::optional<GestureEvent> e = fingers.Scroll(Delta(-0.5, 2, 1.0), Size{1000, 8});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, GestureKind::Scroll);
  EXPECT_FLOAT_EQ(e->deltaX, -50);
  EXPECT_FLOAT_EQ(e->deltaY, 8);
  EXPECT_EQ(e->position, (Point{10, 20}));
  EXPECT_DOUBLE_EQ(e->time, 1.0);
}

TEST(SmoothScroll, ABrokenDeltaIsDroppedAndAHugeOneCapped) {
  SmoothScrollGestures fingers;
  EXPECT_FALSE(fingers.Scroll(Delta(std::numeric_limits<double>::infinity(), 0, 0), Size{100, 100}));
  EXPECT_FALSE(fingers.Active());
  const std::optional<GestureEvent> e = fingers.Scroll(Delta(0, 1e12, 0), Size{1000, 1000});
  ASSERT_TRUE(e);
  EXPECT_TRUE(std::isfinite(e->deltaY));
  EXPECT_LE(e->deltaY, 1000 * 100);
}

TEST(SmoothScroll, WithoutStopEventsTheQuietTimeEndsTheGestureOnce) {
  SmoothScrollGestures fingers;
  EXPECT_FALSE(fingers.Quiet());
  fingers.Scroll(Delta(0, 1, 2.0), Size{100, 100});
  EXPECT_TRUE(fingers.WantsQuietTimer());
  const std::optional<GestureEvent> end = fingers.Quiet();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, GestureKind::ScrollEnd);
  EXPECT_EQ(end->deltaY, 0);
  EXPECT_DOUBLE_EQ(end->time, 2.0 + kScrollQuietSeconds);
  EXPECT_FALSE(fingers.Quiet());
  EXPECT_FALSE(fingers.WantsQuietTimer());
}

TEST(SmoothScroll, OnceTheDesktopReportsLiftsOnlyItsStopsEndGestures) {
  SmoothScrollGestures fingers;
  fingers.Scroll(Delta(0, 1, 1.0), Size{100, 100});
  const std::optional<GestureEvent> end = fingers.Stop(1.5);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, GestureKind::ScrollEnd);
  EXPECT_DOUBLE_EQ(end->time, 1.5);
  // A second stop, and the quiet time of a later gesture whose fingers merely rest, end nothing.
  EXPECT_FALSE(fingers.Stop(1.6));
  fingers.Scroll(Delta(0, 1, 2.0), Size{100, 100});
  EXPECT_FALSE(fingers.WantsQuietTimer());
  EXPECT_FALSE(fingers.Quiet());
  EXPECT_TRUE(fingers.Stop(2.5));
}

// A widget that takes gestures or refuses them, recording what reached it.
class GestureProbe : public Widget {
 public:
  explicit GestureProbe(bool takes) : takes_(takes) {}
  bool OnGesture(const GestureEvent& event) override {
    seen.push_back(event);
    return takes_;
  }
  bool IsHitTestVisible() const override { return true; }
  std::vector<GestureEvent> seen;

 private:
  bool takes_;
};

TEST(SmoothScroll, TheHostSaysWhetherTheTreeTookAGestureInItsLocalSpace) {
  for (const bool takes : {true, false}) {
    Testing::FakeHost host;
    GestureProbe* probe = host.SetRoot(std::make_unique<GestureProbe>(takes));
    host.SetClientSize({200, 100});
    host.UpdateLayout();
    GestureEvent e;
    e.kind = GestureKind::PinchUpdate;
    e.position = {50, 60};
    e.scale = 1.5;
    EXPECT_EQ(host.Gesture(e), takes);
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_DOUBLE_EQ(probe->seen[0].scale, 1.5);
    EXPECT_EQ(probe->seen[0].position, (Point{50, 60}));
  }
}

}  // namespace
}  // namespace Quarlo::Widget::Input
