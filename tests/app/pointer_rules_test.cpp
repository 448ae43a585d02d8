// The pointer rules on their own: the side zones of a click and the wheel total that pages only once the
// turns add up to a notch.

#include "app/pointer_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(PointerRulesTest, SideZonesAreTheOuterThirtyPercent) {
  struct Case {
    double x;
    App::ClickZone zone;
  };
  const std::vector<Case> cases = {
      {0, App::ClickZone::Left},     {299, App::ClickZone::Left},   {300, App::ClickZone::Middle},
      {500, App::ClickZone::Middle}, {700, App::ClickZone::Middle}, {701, App::ClickZone::Right},
      {1000, App::ClickZone::Right},
  };
  for (const Case& c : cases) EXPECT_EQ(App::ZoneOf(c.x, 1000), c.zone) << c.x;
}

TEST(PointerRulesTest, TheWheelTotalPagesOncePerWholeNotchAndStartsOver) {
  App::WheelTotal total;
  // Half-notch turns of a touchpad: the second one pages, towards the user forward.
  EXPECT_EQ(total.Add(-0.5), std::nullopt);
  EXPECT_EQ(total.Add(-0.5), std::optional<int>(+1));
  EXPECT_EQ(total.Add(-0.5), std::nullopt) << "the total started over";
  // Turning back first cancels what was gathered; a whole notch away from the user pages back.
  EXPECT_EQ(total.Add(0.5), std::nullopt);
  EXPECT_EQ(total.Add(1.0), std::optional<int>(-1));
  // A reset (the picture scrolled instead) forgets a half notch.
  EXPECT_EQ(total.Add(0.6), std::nullopt);
  total.Reset();
  EXPECT_EQ(total.Add(0.6), std::nullopt);
  EXPECT_EQ(total.Add(0.6), std::optional<int>(-1));
}

}  // namespace
